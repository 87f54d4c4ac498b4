// What the web build's platform lacks, for the tests that need it.
//
// The web preset compiles the libraries' unit tests to WebAssembly and runs
// them under node, on the host's files through node's file system. That
// platform has no iconv with DOS code pages, no towupper beyond ASCII, no
// advisory locks (emscripten's flock succeeds without locking; the page
// takes the browser's Web Locks instead), no FIFOs, sockets or hard links in
// its file system, no other programs to start, no /proc of the program and
// no setting of a file's times. A test that needs one of them is skipped
// there with its reason; on Linux the macro is nothing.
#pragma once

#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
#define SKIP_ON_WEB_WITHOUT(what) GTEST_SKIP() << "the web platform has no " << (what)
#else
#define SKIP_ON_WEB_WITHOUT(what) static_cast<void>(what)
#endif
