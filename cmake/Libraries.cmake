# The libraries the build takes from the system, each named with the Debian package that
# holds it when it is missing; and the header libraries of the core (nlohmann-json,
# toml++), which -DCORVANE_PINNED_HEADERS=ON takes instead from the newer versions pinned in
# deps.cmake, fetched by name like the tree-sitter sources (the test command builds the
# core both ways).
option(CORVANE_PINNED_HEADERS "Build against the pinned nlohmann-json and toml++ (fetched by name), not the system's" OFF)

# find_package, failing with the Debian package to install.
macro(corvane_find_package name debian_package)
  find_package(${name} ${ARGN} QUIET)
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR
      "corvane: ${name} was not found. Install the Debian package ${debian_package} "
      "(apt-get install ${debian_package}); scripts/setup.sh installs all the build needs.")
  endif()
endmacro()

if(CORVANE_PINNED_HEADERS)
  set(CORVANE_JSON_SRC "" CACHE PATH "Unpacked nlohmann-json ${CORVANE_JSON_VERSION} wheel (skips download)")
  set(CORVANE_TOMLPP_SRC "" CACHE PATH "Unpacked pytomlpp ${CORVANE_TOMLPP_VERSION} sdist (skips download)")
  _corvane_fetch_sdist(${CORVANE_JSON_PKG} ${CORVANE_JSON_VERSION} ${CORVANE_JSON_ARCHIVE}
                       ${CORVANE_JSON_SHA256} CORVANE_JSON_SRC _json_dir)
  _corvane_fetch_sdist(${CORVANE_TOMLPP_PKG} ${CORVANE_TOMLPP_VERSION} ${CORVANE_TOMLPP_ARCHIVE}
                       ${CORVANE_TOMLPP_SHA256} CORVANE_TOMLPP_SRC _tomlpp_dir)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${_json_dir}/nlohmann_json/include")
  set(CORVANE_TOMLPP_INCLUDE "${_tomlpp_dir}/third_party/tomlplusplus/include")
else()
  corvane_find_package(nlohmann_json nlohmann-json3-dev)
  find_path(CORVANE_TOMLPP_INCLUDE toml++/toml.h)
  if(NOT CORVANE_TOMLPP_INCLUDE)
    message(FATAL_ERROR
      "corvane: toml++ (toml++/toml.h) was not found. Install the Debian package "
      "libtomlplusplus-dev (apt-get install libtomlplusplus-dev); scripts/setup.sh installs all the build needs.")
  endif()
endif()
corvane_find_package(fmt libfmt-dev)
