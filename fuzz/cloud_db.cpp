// The cloud database stand-in opened from any bytes: the lookup answers, or fails with one
// line that names the file.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "platform/cloud/Cloud.h"

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    g_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/scrow-fuzz-cloud-" + std::to_string(::getpid()) + ".sqlite";
    auto* db = eng::cloud::Database::DefaultInstance();
    db->SetPath(g_path);
    db->SetLatency(std::chrono::milliseconds(0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(g_path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    auto* db = eng::cloud::Database::DefaultInstance();
    auto task = db->Collection("QuickGame").OrderBy(eng::cloud::FieldPath::DocumentId()).Limit(1).Get();
    if (!db->WaitIdle(std::chrono::seconds(5))) {
        std::fprintf(stderr, "cloud database: the lookup did not answer within 5 s\n");
        std::abort();
    }
    if (auto error = task.Exception()) {
        if (error->message.find(g_path) == std::string::npos && error->message.find("offline") == std::string::npos) {
            std::fprintf(stderr, "cloud database: the failure names no file: %s\n", error->message.c_str());
            std::abort();
        }
        // The file's name is the caller's; what the stand-in adds must be one short line.
        std::string rest = error->message;
        rest.erase(rest.find(g_path), g_path.size());
        fuzz::CheckOneShortLine(rest, "cloud database");
    }
    return 0;
}
