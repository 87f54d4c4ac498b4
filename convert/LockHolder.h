// Who holds the lock that keeps the converter from its output, in words
// for the refusal: the editor takes a flock on the font it edits, and so
// does a converter on the output it is about to replace.
#pragma once

#include <string>

namespace convert {

// The reason a file whose flock another process holds is refused, for the
// open descriptor `fd` of that file: "open in another editor" when the
// holder is the editor (znakopis), "locked by NAME (process PID)" for any
// other program, NAME as ls shows it; "locked by another program" when
// Linux does not tell (/proc/locks names the holder's process for the
// file's device and inode, /proc/PID/comm its name).
std::string LockedReason(int fd);

}  // namespace convert
