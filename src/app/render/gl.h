#pragma once
// The OpenGL ES 3.0 entry points the renderer uses: the subset WebGL2 also runs, so the same
// code serves the browser build.
#include <GLES3/gl3.h>
