/*
 * Runs one engine frame without a scene; passing means it returned.
 */
#include <gtest/gtest.h>
#include "platform/app/Engine.h"
TEST(Smoke, Builds) { eng::Engine e; e.Frame(1.0/60); SUCCEED(); }
