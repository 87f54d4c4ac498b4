// Disk and directory services: CurrentDir, ListDirectory, ListDrives,
// DriveReady and SelectText. Each goes through the Pc's int 21h, int 13h and
// CMOS calls with a fresh register block.
#pragma once

#include <string>

#include "platform/machine/Pc.h"

namespace services {

// The drive letter, ":\" and the current directory of that drive ("" = the
// current drive; drive is upper-cased in place). A drive that does not exist
// gives the prefix alone.
std::string CurrentDir(platform::machine::Pc& pc, std::string& drive);

// The sorted subdirectories (12-byte names as the search gives them) and
// matching files (12-byte names in lower case) of path, followed by one kind
// byte per entry: 1 for a subdirectory, 0 for a file. path gains a trailing
// "\" unless it is a bare drive; an empty pattern becomes "*.*".
std::string ListDirectory(platform::machine::Pc& pc, std::string& path, std::string& pattern);

// The drive list ("A:C:D:"): diskette drives first, then the other drives.
// cmosByte receives the raw CMOS diskette byte; unused is not touched.
std::string ListDrives(platform::machine::Pc& pc, int& cmosByte, int& unused);

// ready = -1 when the drive can be read (non-diskette drives always), else 0.
void DriveReady(platform::machine::Pc& pc, const std::string& drive, int& ready);

// a when condition is not 0, else b.
std::string SelectText(int condition, const std::string& a, const std::string& b);

}  // namespace services
