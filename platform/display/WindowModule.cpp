#include "platform/display/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform::display {

namespace {

// The module's path relative to the folder of the program's file, set by the
// build from the install folders (the build tree mirrors them).
#ifndef ZNAKOPIS_WINDOW_MODULE
#error "ZNAKOPIS_WINDOW_MODULE names the window module relative to the program"
#endif
constexpr const char* kModuleFromProgram = ZNAKOPIS_WINDOW_MODULE;
// The Debian package that carries the module, as the build names it.
#ifndef ZNAKOPIS_WINDOW_PACKAGE
#error "ZNAKOPIS_WINDOW_PACKAGE names the package of the window module"
#endif
constexpr const char* kModulePackage = ZNAKOPIS_WINDOW_PACKAGE;

// SDL's own library; a module that cannot be loaded for want of it means that
// SDL is not installed.
constexpr const char* kSdlLibrary = "libSDL2";
constexpr const char* kSdlPackage = "libsdl2-2.0-0";

}  // namespace

std::string WindowModulePath() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return kModuleFromProgram;
  return (program.parent_path() / kModuleFromProgram).lexically_normal().string();
}

std::unique_ptr<Display> LoadWindowDisplay(std::string& problem) {
  const std::string path = WindowModulePath();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    problem = "the window display is not installed: " + path + " is missing (install the package " +
              kModulePackage + ", or the whole program with cmake --install)";
    return nullptr;
  }
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!module) {
    std::string reason = dlerror();
    if (reason.find(kSdlLibrary) != std::string::npos) {
      problem = std::string("the window display needs SDL2: install the package ") + kSdlPackage +
                " (" + reason + ")";
    } else {
      problem = "the window display cannot be loaded: " + reason;
    }
    return nullptr;
  }
  auto* factory = reinterpret_cast<WindowDisplayFactory*>(dlsym(module, kWindowModuleFactory));
  if (!factory) {
    problem = path + " is no window module of this program (install the program again)";
    return nullptr;
  }
  return std::unique_ptr<Display>(factory());
}

}  // namespace platform::display
