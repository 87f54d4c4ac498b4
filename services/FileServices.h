// Small services: FileExists, SelectValue, ReadFontImage, BisectFind.
// Truth values are -1 (true) and 0 (false).
#pragma once

#include <string>

#include "platform/machine/Pc.h"

namespace services {

// -1 when at least one file (not a directory) matches the name, which may hold
// a drive, a path and the wildcards * and ?; 0 otherwise.
int FileExists(platform::machine::Pc& pc, const std::string& name);

// a when condition is not 0, else b.
double SelectValue(double condition, double a, double b);

// The first 4096 bytes of the named file, opened read-only. A missing or short
// file is a fatal error ("Input past end of file" for the short one).
std::string ReadFontImage(platform::machine::Pc& pc, const std::string& name);

// A 1-based position of pattern inside the first n characters of text found
// by bisection (for a one-character pattern: its last occurrence), or 0.
int BisectFind(const std::string& text, const std::string& pattern, int n);

}  // namespace services
