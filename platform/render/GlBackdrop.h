#pragma once
// The lit background behind the world (DrawList::clearEdge): the viewport's colour where the
// light falls, darkening smoothly to the edge colour toward the corners, in one pass of a
// small program over the viewport. Each pixel's colour depends on its place in the window and
// nothing else, so a damaged rectangle drawn alone gets exactly the pixels a whole frame does.
#include "platform/render/GlPasses.h"

namespace eng::gl {

// The Backdrop program's sources (GlShaders builds it the first time it is used).
extern const char* const kBackdropVertex;
extern const char* const kBackdropFragment;

// Whether the list's background is lit rather than flat.
bool HasBackdrop(const DrawList& list);
// Draws it over the viewport already set (and cleared), within the current scissor; nothing
// when the background is flat.
void DrawBackdrop(Frame& f);

} // namespace eng::gl
