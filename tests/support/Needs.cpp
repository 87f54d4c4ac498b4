/*
 * Settles at compile time whether a missing tool counts as a failure; the wording and the
 * reporting both follow that one answer.
 */
#include "tests/support/Needs.h"

#include <iostream>

namespace testing_support {

// An undefined macro counts as 0 in #if, so a build that leaves it unset gets false.
bool MissingToolsFail() {
#if ZNAKOPIS_REQUIRE_TOOLS
  return true;
#else
  return false;
#endif
}

std::string MissingToolText(std::string_view reason) {
  std::string text(reason);
  if (MissingToolsFail()) {
    return text +
           " (this build has ZNAKOPIS_REQUIRE_TOOLS=ON: `bash scripts/setup.sh test` installs "
           "what the tests need)";
  }
  return text + " (skipped, as this build has ZNAKOPIS_REQUIRE_TOOLS=OFF)";
}

bool Have(bool present, std::string_view reason) {
  if (present) return true;
  if (MissingToolsFail()) {
    ADD_FAILURE() << MissingToolText(reason);
  } else {
    std::cout << "part of the test left out: " << MissingToolText(reason) << '\n';
  }
  // ADD_FAILURE does not return, so both branches arrive here.
  return false;
}

}  // namespace testing_support
