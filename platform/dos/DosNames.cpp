#include "platform/dos/DosNames.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/text/Cp852Case.h"

namespace platform::dos::dosname {

namespace {

// Punctuation that DOS accepts in file names besides letters and digits.
constexpr std::string_view kNamePunctuation = "!#$%&'()-@^_`{}~";

constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kAliasPrefixWidth = 6;
constexpr std::size_t kAliasExtensionWidth = 3;

std::uint8_t UpperByte(char c) {
  return text::kCp852UpperCase[static_cast<unsigned char>(c)];
}

bool AllNameCharacters(std::string_view text) {
  for (char c : text) {
    if (!IsNameCharacter(static_cast<std::uint8_t>(c))) return false;
  }
  return true;
}

// Fills one field (name or extension) of the field form from part of a
// component; false when the part holds a byte no name may hold.
bool FillField(std::string_view part, bool allowWildcards, char* field, std::size_t width) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    char c = part[i];
    if (allowWildcards && c == '*') {
      for (std::size_t k = i; k < width; ++k) field[k] = '?';
      return true;  // what follows the star in this field does not count
    }
    std::uint8_t upper = UpperByte(c);
    if (!(allowWildcards && c == '?') && !IsNameCharacter(upper)) return false;
    if (i < width) field[i] = static_cast<char>(c == '?' ? '?' : upper);
  }
  return true;
}

// The name characters of a host name part, upper case (all others dropped).
std::string NameCharacters(std::string_view part, std::size_t limit) {
  std::string out;
  for (char c : part) {
    if (out.size() == limit) break;
    std::uint8_t upper = UpperByte(c);
    if (IsNameCharacter(upper)) out += static_cast<char>(upper);
  }
  return out;
}

// The alias of number `number` for a name of base `base`: as much of the
// base as leaves room in the name part for "~" and the number, then the
// suffix (the dot and the extension, or nothing).
std::string Alias(std::string_view base, int number, std::string_view suffix) {
  const std::string tail = "~" + std::to_string(number);
  std::string alias(base.substr(0, std::min(kAliasPrefixWidth, kBaseWidth - tail.size())));
  return alias + tail + std::string(suffix);
}

// The largest alias number: its "~" and digits fill the name part.
constexpr int kLastAliasNumber = 9'999'999;

}  // namespace

bool IsNameCharacter(std::uint8_t byte) {
  if (byte >= 'A' && byte <= 'Z') return true;
  if (byte >= '0' && byte <= '9') return true;
  if (byte >= 0x80 && byte <= 0xFE) return true;  // FFh is the no-break space
  return kNamePunctuation.find(static_cast<char>(byte)) != std::string_view::npos;
}

bool IsShortName(std::string_view upperName) {
  std::size_t dot = upperName.find('.');
  std::string_view base = upperName.substr(0, dot);
  if (base.empty() || base.size() > kBaseWidth || !AllNameCharacters(base)) return false;
  if (dot == std::string_view::npos) return true;
  std::string_view extension = upperName.substr(dot + 1);
  return !extension.empty() && extension.size() <= kExtensionWidth && AllNameCharacters(extension);
}

std::optional<FieldName> ToFieldName(std::string_view component, bool allowWildcards) {
  FieldName field;
  field.fill(' ');
  if (component == "." || component == "..") {
    for (std::size_t i = 0; i < component.size(); ++i) field[i] = '.';
    return field;
  }
  std::size_t dot = component.find('.');
  std::string_view base = component.substr(0, dot);
  std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : component.substr(dot + 1);
  if (base.empty() || extension.find('.') != std::string_view::npos) return std::nullopt;
  if (!FillField(base, allowWildcards, field.data(), kBaseWidth)) return std::nullopt;
  if (!FillField(extension, allowWildcards, field.data() + kBaseWidth, kExtensionWidth)) {
    return std::nullopt;
  }
  return field;
}

bool FieldsMatch(const FieldName& pattern, const FieldName& name) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

bool HasWildcards(std::string_view component) {
  return component.find_first_of("*?") != std::string_view::npos;
}

std::string FieldText(const FieldName& field) {
  const std::string_view fields(field.data(), field.size());
  std::string text(fields.substr(0, fields.find_last_not_of(' ', kBaseWidth - 1) + 1));
  const std::string_view extension = fields.substr(kBaseWidth);
  const std::size_t last = extension.find_last_not_of(' ');
  if (last != std::string_view::npos) text += "." + std::string(extension.substr(0, last + 1));
  return text;
}

std::optional<std::string> CreatedName(std::string_view component) {
  if (component == "." || component == "..") return std::nullopt;
  const std::optional<FieldName> field = ToFieldName(component, false);
  if (!field) return std::nullopt;
  return FieldText(*field);
}

std::optional<std::string> BroughtInName(std::string_view cp852Name, std::string_view extension,
                                         const std::function<bool(const std::string&)>& taken) {
  const std::string base =
      NameCharacters(cp852Name.substr(0, cp852Name.find('.')), cp852Name.size());
  if (base.empty()) return std::nullopt;
  std::optional<std::string> created = CreatedName(base + std::string(extension));
  if (!created || !taken(*created)) return created;
  const std::size_t dot = created->find('.');
  const std::string_view suffix =
      dot == std::string::npos ? std::string_view{} : std::string_view(*created).substr(dot);
  for (int number = 1; number <= kLastAliasNumber; ++number) {
    std::string alias = Alias(base, number, suffix);
    if (!taken(alias)) return alias;
  }
  return std::nullopt;
}

std::string CreatedPath(std::string_view path) {
  std::string out;
  if (path.size() >= 2 && path[1] == ':') {
    out = path.substr(0, 2);
    path.remove_prefix(2);
  }
  while (!path.empty()) {
    const std::size_t end = std::min(path.find_first_of("\\/"), path.size());
    const std::string_view component = path.substr(0, end);
    const std::optional<std::string> created = CreatedName(component);
    out += created ? *created : std::string(component);
    if (end < path.size()) out += path[end];
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return out;
}

std::vector<std::string> ShortNames(const std::vector<std::string>& cp852Names) {
  AliasMemory fresh;
  return ShortNames(cp852Names, fresh);
}

std::vector<std::string> ShortNames(const std::vector<std::string>& cp852Names,
                                    AliasMemory& memory) {
  return ShortNames(cp852Names, cp852Names, memory);
}

namespace {

// NUL, with or without an extension, names the null device in every
// directory, so a host file of that name could not be opened by it.
bool IsNullDeviceName(std::string_view upperName) {
  return upperName.substr(0, upperName.find('.')) == "NUL";
}

// The short names a listing has handed out so far.
using TakenNames = std::unordered_set<std::string>;

// Gives every valid 8.3 name to its entry, first come first served; the
// indexes of the entries that still need an alias come back.
std::vector<std::size_t> ClaimShortNames(const std::vector<std::string>& cp852Names,
                                         std::vector<std::string>& result, TakenNames& taken) {
  std::vector<std::size_t> needAlias;
  for (std::size_t i = 0; i < cp852Names.size(); ++i) {
    std::string upper = text::UpperCp852(cp852Names[i]);
    if (IsShortName(upper) && !IsNullDeviceName(upper) && taken.insert(upper).second) {
      result[i] = std::move(upper);
    } else {
      needAlias.push_back(i);
    }
  }
  return needAlias;
}

// Gives the entries their aliases of before where those are still free; the
// indexes of the entries that still have none come back.
std::vector<std::size_t> ClaimRememberedAliases(const std::vector<std::size_t>& needAlias,
                                                const std::vector<std::string>& keys,
                                                const AliasMemory& memory,
                                                std::vector<std::string>& result,
                                                TakenNames& taken) {
  std::vector<std::size_t> unnamed;
  for (std::size_t i : needAlias) {
    auto remembered = memory.find(keys[i]);
    if (remembered != memory.end() && taken.insert(remembered->second).second) {
      result[i] = remembered->second;
    } else {
      unnamed.push_back(i);
    }
  }
  return unnamed;
}

// A new alias for a host name: up to six characters of its base, "~" and the
// first free number of that prefix and extension, and up to three characters
// of its extension. One counter per prefix and extension (lastNumber) keeps
// the search for a free number short however many names share a prefix.
std::string NewAlias(std::string_view name, std::unordered_map<std::string, int>& lastNumber,
                     TakenNames& taken) {
  name.remove_prefix(std::min(name.find_first_not_of('.'), name.size()));
  std::size_t dot = name.rfind('.');
  std::string base = NameCharacters(name.substr(0, dot), kBaseWidth);
  std::string extension = dot == std::string_view::npos
                              ? std::string{}
                              : NameCharacters(name.substr(dot + 1), kAliasExtensionWidth);
  std::string suffix = extension.empty() ? std::string{} : "." + extension;
  std::string key = base.substr(0, kAliasPrefixWidth) + suffix;

  int& number = lastNumber[key];
  std::string candidate;
  do {
    ++number;
    candidate = Alias(base, number, suffix);
  } while (!taken.insert(candidate).second);
  return candidate;
}

}  // namespace

std::vector<std::string> ShortNames(const std::vector<std::string>& cp852Names,
                                    const std::vector<std::string>& keys, AliasMemory& memory) {
  std::vector<std::string> result(cp852Names.size());
  TakenNames taken;
  taken.reserve(cp852Names.size() * 2);
  // Valid 8.3 names are claimed first, so that no alias takes a real name;
  // then aliases given before stay with their names; the rest get new ones.
  std::vector<std::size_t> needAlias = ClaimShortNames(cp852Names, result, taken);
  std::vector<std::size_t> unnamed = ClaimRememberedAliases(needAlias, keys, memory, result, taken);
  std::unordered_map<std::string, int> lastNumber;
  for (std::size_t i : unnamed) {
    result[i] = NewAlias(cp852Names[i], lastNumber, taken);
    memory[keys[i]] = result[i];
  }
  return result;
}

}  // namespace platform::dos::dosname
