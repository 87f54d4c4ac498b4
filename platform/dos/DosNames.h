// DOS file names: the 8.3 form, wildcard matching on the blank-padded 11-byte
// field form, and the short aliases that host names without a valid 8.3 form
// get. A name is upper-cased as DOS does it, in code page 852
// (platform/text/Cp852Case.h: UpperCp852).
//
// All names here are CP852 bytes. The file system (DosFileSystem) converts the
// host's UTF-8 names into this form before it calls these helpers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::dos::dosname {

// True for a byte that may stand in an 8.3 name (after upper-casing): letters,
// digits, the punctuation DOS allows, and the national characters 80h..FEh.
bool IsNameCharacter(std::uint8_t byte);

// True when the (upper-case) name is a valid 8.3 name: 1..8 name characters,
// optionally a dot and 1..3 more.
bool IsShortName(std::string_view upperName);

// The name as DOS keeps it in a directory entry: 8 bytes of name and 3 of
// extension, blank-padded, upper case. "." and ".." keep their dots.
using FieldName = std::array<char, 11>;

// The field form of one path component. "*" fills the rest of its field with
// "?"; characters after it in the field are ignored, and a field longer than
// its width is cut, as DOS does. Nothing when the component holds a byte that
// is no name character (wildcards count only when allowed) or has no name
// part.
std::optional<FieldName> ToFieldName(std::string_view component, bool allowWildcards);

// True when a field-form pattern (with "?") matches a field-form name.
bool FieldsMatch(const FieldName& pattern, const FieldName& name);

bool HasWildcards(std::string_view component);

// The name a field form stands for: "ABC     FON" -> "ABC.FON".
std::string FieldText(const FieldName& field);

// The name DOS gives a file it creates under a component: cut to 8.3 and upper
// case, "longfilename.fonts" -> "LONGFILE.FON", "žluťoučký" -> "ŽLUŤOUČK".
// Nothing for a component ToFieldName refuses without wildcards.
std::optional<std::string> CreatedName(std::string_view component);

// The name a file brought onto a drive from elsewhere takes there (a font
// the user hands the web page becomes a .FON of its drive C:), from its name
// in CP852 and the extension it is given (".FON"): the name characters of
// its name up to the first dot (blanks and bytes no name may hold dropped),
// with the extension, in the form CreatedName gives it
// ("Lat2-Terminus16.psf.gz" -> "LAT2-TER.FON", "my font.psf" ->
// "MYFONT.FON"). Where `taken` says that name is taken, it is the one an
// alias is made of instead: its first six characters, "~N" with the first
// N not taken, and the extension ("LAT2-T~1.FON"). Nothing when no name
// character is left, or every alias is taken.
std::optional<std::string> BroughtInName(std::string_view cp852Name, std::string_view extension,
                                         const std::function<bool(const std::string&)>& taken);

// A DOS path with every component that names a file or folder in the form
// CreatedName gives it ("fonty\žluťoučký.fon" -> "FONTY\ŽLUŤOUČK.FON"): the
// name of what the path leads to or creates. The drive, the separators, "."
// and "..", and components no name can be made of (wildcards) stay as given.
std::string CreatedPath(std::string_view path);

// The DOS names of a folder's host names, given already converted to CP852
// and sorted as the host names sort. A valid 8.3 name keeps its upper-case
// form unless an earlier name claimed it or it is the null device's (NUL,
// NUL.TXT); every other name gets an alias made
// of its first six name characters, "~N" and the first three characters of
// its extension, N counting from 1 in this order. Linear in the number of
// names, so that big folders list quickly.
std::vector<std::string> ShortNames(const std::vector<std::string>& cp852Names);

// The aliases a folder's names were given before, by the name each was
// given for (see below).
using AliasMemory = std::unordered_map<std::string, std::string>;

// As above, but an alias once given stays with its name for as long as the
// memory is kept (the program's run), whatever names appear or go beside it:
// a name keeps its remembered alias unless a real 8.3 name now claims it, and
// only names without one are numbered, onto the free numbers. The memory
// learns every alias given. Here the CP852 names are their own keys.
std::vector<std::string> ShortNames(const std::vector<std::string>& cp852Names,
                                    AliasMemory& memory);

// The same with the memory keyed by keys[i] for name i, one key per name.
// Host names that differ can share one CP852 form (every character the code
// page lacks becomes the same byte), so the host folder keys by the exact
// host name: each alias then leads to one file for the whole run.
std::vector<std::string> ShortNames(const std::vector<std::string>& cp852Names,
                                    const std::vector<std::string>& keys, AliasMemory& memory);

}  // namespace platform::dos::dosname
