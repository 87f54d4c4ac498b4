#!/usr/bin/env python3
"""Writes the compile database clang-tidy reads for the web build's own files.

Usage: web_tidy_database.py WEB_BUILD HOST_BUILD OUTPUT_DIR

The web build compiles through em++, which adds emscripten's target, sysroot
and system headers itself, so its compile_commands.json alone is no command
clang-tidy can run. This keeps the files of that database that lie in the
source tree and that the host build (the database clang-tidy reads first)
does not compile, the web-only ones, and those both compile that hold code
for the web build alone (#if defined(__EMSCRIPTEN__)), and gives each the
command em++ would run: clang++ with what `em++ --cflags` adds, less the backend's -mllvm
settings, which a check never needs. zlib's and libpng's sources (unpacked
into the build folder) and GoogleTest's are no files of ours.
"""

import json
import os
import shlex
import subprocess
import sys


def wrapper_flags():
    """What em++ adds to every compilation: target, sysroot, defines."""
    printed = subprocess.run(["em++", "--cflags"], capture_output=True, text=True, check=True)
    words = shlex.split(printed.stdout)
    flags = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word == "-mllvm":
            skip = True
        else:
            flags.append(word)
    return flags


def has_web_branch(name):
    """Whether the file holds code that only the web build compiles."""
    with open(name, encoding="utf-8") as file:
        return "__EMSCRIPTEN__" in file.read()


def arguments_of(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: web_tidy_database.py WEB_BUILD HOST_BUILD OUTPUT_DIR")
    web_build, host_build, output = sys.argv[1:]
    source = os.getcwd()
    with open(os.path.join(web_build, "compile_commands.json"), encoding="utf-8") as file:
        web = json.load(file)
    with open(os.path.join(host_build, "compile_commands.json"), encoding="utf-8") as file:
        host_files = {entry["file"] for entry in json.load(file)}
    builds = tuple(os.path.realpath(folder) + os.sep for folder in (web_build, host_build))
    flags = wrapper_flags()
    database = []
    for entry in web:
        name = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not name.startswith(source + os.sep) or name.startswith(builds):
            continue
        if (entry["file"] in host_files or name in host_files) and not has_web_branch(name):
            continue
        database.append({"directory": entry["directory"], "file": entry["file"],
                         "arguments": ["clang++", *flags, *arguments_of(entry)[1:]]})
    if not database:
        sys.exit(f"{web_build}/compile_commands.json holds no file of the web build's own")
    os.makedirs(output, exist_ok=True)
    with open(os.path.join(output, "compile_commands.json"), "w", encoding="utf-8") as file:
        json.dump(database, file, indent=1)


if __name__ == "__main__":
    main()
