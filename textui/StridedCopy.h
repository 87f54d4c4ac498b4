// Strided byte moves between host buffers and the emulated memory.
//
// CopyStrided (DirectVideo.h) moves bytes inside the emulated memory; the
// screen-block and attribute routines keep their side of the copy in a host
// string instead, so these two variants do the same stepping with one end in
// host memory. Emulated offsets are 16-bit and wrap inside their segment; the
// host side is indexed from its start and must hold every byte it is asked for.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/Pc.h"

namespace textui {

// count bytes from source[0], source[sourceStep], ... to segment:offset,
// segment:offset+step, ...
void CopyStridedIn(platform::machine::Pc& pc, int count, std::string_view source, int sourceStep,
                   std::uint16_t segment, std::uint16_t offset, int step);

// count bytes from segment:offset, stepping by step, to destination[start],
// destination[start+destinationStep], ...
void CopyStridedOut(platform::machine::Pc& pc, int count, std::uint16_t segment,
                    std::uint16_t offset, int step, std::string& destination, std::size_t start,
                    int destinationStep);

}  // namespace textui
