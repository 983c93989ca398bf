# Obtains the tree-sitter runtime and the grammars as C sources and builds them into static
# libraries: corvane_ts_runtime and one per grammar (CORVANE_TS_GRAMMARS): bash, Python and
# JavaScript for the guard; JSON, YAML and Make for the files `corvane scan` reads.
#
# Where the sources come from, in order:
#   1. CORVANE_TREE_SITTER_SRC / CORVANE_TREE_SITTER_BASH_SRC: unpacked source
#      distributions given by the user (no download, no hash check);
#   2. the cache directory CORVANE_DEPS_CACHE (default ~/.cache/corvane), holding
#      archives verified against the pinned hashes and unpacked beside them;
#   3. the package registry, through `python -m pip download` by package name.
include(${CMAKE_CURRENT_LIST_DIR}/deps.cmake)

set(CORVANE_TREE_SITTER_SRC "" CACHE PATH "Unpacked tree-sitter ${CORVANE_TS_RUNTIME_VERSION} sdist (skips download)")
set(CORVANE_TREE_SITTER_BASH_SRC "" CACHE PATH "Unpacked tree-sitter-bash ${CORVANE_TS_BASH_VERSION} sdist (skips download)")
set(CORVANE_TREE_SITTER_PYTHON_SRC "" CACHE PATH "Unpacked tree-sitter-python ${CORVANE_TS_PYTHON_VERSION} sdist (skips download)")
set(CORVANE_TREE_SITTER_PYTHON_SCANNER_SRC "" CACHE PATH "Unpacked tree-sitter-python ${CORVANE_TS_PYTHON_SCANNER_VERSION} sdist (skips download)")
set(CORVANE_TREE_SITTER_JAVASCRIPT_SRC "" CACHE PATH "Unpacked tree-sitter-javascript ${CORVANE_TS_JAVASCRIPT_VERSION} sdist (skips download)")
set(CORVANE_TREE_SITTER_JSON_SRC "" CACHE PATH "Unpacked tree-sitter-json ${CORVANE_TS_JSON_VERSION} sdist (skips download)")
set(CORVANE_TREE_SITTER_YAML_SRC "" CACHE PATH "Unpacked tree-sitter-yaml ${CORVANE_TS_YAML_VERSION} sdist (skips download)")
set(CORVANE_TREE_SITTER_MAKE_SRC "" CACHE PATH "Unpacked tree-sitter-make ${CORVANE_TS_MAKE_VERSION} sdist (skips download)")

if(DEFINED ENV{CORVANE_DEPS_CACHE})
  set(_corvane_default_cache "$ENV{CORVANE_DEPS_CACHE}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_corvane_default_cache "$ENV{XDG_CACHE_HOME}/corvane")
else()
  set(_corvane_default_cache "$ENV{HOME}/.cache/corvane")
endif()
set(CORVANE_DEPS_CACHE "${_corvane_default_cache}" CACHE PATH "Cache of verified third-party source archives")

function(_corvane_missing what)
  string(JOIN "" hint ${ARGN})
  message(FATAL_ERROR
    "corvane: the ${what} sources are missing: they are neither in the cache "
    "(${CORVANE_DEPS_CACHE}) nor could they be downloaded with pip. ${hint}")
endfunction()

# Sets OUT_DIR to the unpacked sdist (or, for an ARCHIVE ending in .whl, wheel) of
# PKG==VERSION, fetching and verifying it if needed.
function(_corvane_fetch_sdist PKG VERSION ARCHIVE SHA256 OVERRIDE_VAR OUT_DIR)
  if(NOT "${${OVERRIDE_VAR}}" STREQUAL "")
    set(${OUT_DIR} "${${OVERRIDE_VAR}}" PARENT_SCOPE)
    return()
  endif()
  if(ARCHIVE MATCHES "[.]whl$")
    string(REGEX REPLACE "[.]whl$" "" _stem "${ARCHIVE}")
    set(_kind --only-binary)
    set(_extract_into "${CORVANE_DEPS_CACHE}/${_stem}")  # a wheel has no folder of its own
  else()
    string(REPLACE ".tar.gz" "" _stem "${ARCHIVE}")
    set(_kind --no-binary)
    set(_extract_into "${CORVANE_DEPS_CACHE}")
  endif()
  set(_unpacked "${CORVANE_DEPS_CACHE}/${_stem}")
  set(_archive "${CORVANE_DEPS_CACHE}/${ARCHIVE}")
  file(MAKE_DIRECTORY "${CORVANE_DEPS_CACHE}")
  file(LOCK "${CORVANE_DEPS_CACHE}/.lock" GUARD FUNCTION TIMEOUT 600)
  if(EXISTS "${_unpacked}/.verified")
    set(${OUT_DIR} "${_unpacked}" PARENT_SCOPE)
    return()
  endif()
  if(NOT EXISTS "${_archive}")
    if(NOT Python_EXECUTABLE)
      find_package(Python COMPONENTS Interpreter)
    endif()
    set(_dl "${CORVANE_DEPS_CACHE}/download")
    file(REMOVE_RECURSE "${_dl}")
    execute_process(
      COMMAND "${Python_EXECUTABLE}" -m pip download --quiet --no-deps ${_kind} :all:
              --disable-pip-version-check -d "${_dl}" "${PKG}==${VERSION}"
      RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0 OR NOT EXISTS "${_dl}/${ARCHIVE}")
      _corvane_missing("${PKG} ${VERSION}"
        "Either make the package registry reachable, put ${ARCHIVE} (sha256 ${SHA256}) into "
        "${CORVANE_DEPS_CACHE}, or pass -D${OVERRIDE_VAR}=<unpacked sdist directory>. pip said: ${_err}")
    endif()
    file(RENAME "${_dl}/${ARCHIVE}" "${_archive}")
    file(REMOVE_RECURSE "${_dl}")
  endif()
  file(SHA256 "${_archive}" _actual)
  if(NOT _actual STREQUAL SHA256)
    file(REMOVE "${_archive}")
    message(FATAL_ERROR "corvane: ${ARCHIVE} has sha256 ${_actual}, expected ${SHA256}; the archive was removed from the cache.")
  endif()
  file(REMOVE_RECURSE "${_unpacked}")
  file(ARCHIVE_EXTRACT INPUT "${_archive}" DESTINATION "${_extract_into}")
  file(TOUCH "${_unpacked}/.verified")
  set(${OUT_DIR} "${_unpacked}" PARENT_SCOPE)
endfunction()

_corvane_fetch_sdist(${CORVANE_TS_RUNTIME_PKG} ${CORVANE_TS_RUNTIME_VERSION} ${CORVANE_TS_RUNTIME_ARCHIVE}
                     ${CORVANE_TS_RUNTIME_SHA256} CORVANE_TREE_SITTER_SRC _ts_runtime_dir)
_corvane_fetch_sdist(${CORVANE_TS_BASH_PKG} ${CORVANE_TS_BASH_VERSION} ${CORVANE_TS_BASH_ARCHIVE}
                     ${CORVANE_TS_BASH_SHA256} CORVANE_TREE_SITTER_BASH_SRC _ts_bash_dir)
_corvane_fetch_sdist(${CORVANE_TS_PYTHON_PKG} ${CORVANE_TS_PYTHON_VERSION} ${CORVANE_TS_PYTHON_ARCHIVE}
                     ${CORVANE_TS_PYTHON_SHA256} CORVANE_TREE_SITTER_PYTHON_SRC _ts_python_dir)
_corvane_fetch_sdist(${CORVANE_TS_PYTHON_PKG} ${CORVANE_TS_PYTHON_SCANNER_VERSION} ${CORVANE_TS_PYTHON_SCANNER_ARCHIVE}
                     ${CORVANE_TS_PYTHON_SCANNER_SHA256} CORVANE_TREE_SITTER_PYTHON_SCANNER_SRC _ts_python_scanner_dir)
_corvane_fetch_sdist(${CORVANE_TS_JAVASCRIPT_PKG} ${CORVANE_TS_JAVASCRIPT_VERSION} ${CORVANE_TS_JAVASCRIPT_ARCHIVE}
                     ${CORVANE_TS_JAVASCRIPT_SHA256} CORVANE_TREE_SITTER_JAVASCRIPT_SRC _ts_javascript_dir)
_corvane_fetch_sdist(${CORVANE_TS_JSON_PKG} ${CORVANE_TS_JSON_VERSION} ${CORVANE_TS_JSON_ARCHIVE}
                     ${CORVANE_TS_JSON_SHA256} CORVANE_TREE_SITTER_JSON_SRC _ts_json_dir)
_corvane_fetch_sdist(${CORVANE_TS_YAML_PKG} ${CORVANE_TS_YAML_VERSION} ${CORVANE_TS_YAML_ARCHIVE}
                     ${CORVANE_TS_YAML_SHA256} CORVANE_TREE_SITTER_YAML_SRC _ts_yaml_dir)
_corvane_fetch_sdist(${CORVANE_TS_MAKE_PKG} ${CORVANE_TS_MAKE_VERSION} ${CORVANE_TS_MAKE_ARCHIVE}
                     ${CORVANE_TS_MAKE_SHA256} CORVANE_TREE_SITTER_MAKE_SRC _ts_make_dir)

set(_ts_lib "${_ts_runtime_dir}/tree_sitter/core/lib")
if(NOT EXISTS "${_ts_lib}/src/lib.c")
  _corvane_missing("tree-sitter runtime" "${_ts_lib}/src/lib.c does not exist; CORVANE_TREE_SITTER_SRC must point at an unpacked tree-sitter ${CORVANE_TS_RUNTIME_VERSION} sdist.")
endif()
if(NOT EXISTS "${_ts_bash_dir}/src/parser.c")
  _corvane_missing("tree-sitter bash grammar" "${_ts_bash_dir}/src/parser.c does not exist; CORVANE_TREE_SITTER_BASH_SRC must point at an unpacked tree-sitter-bash ${CORVANE_TS_BASH_VERSION} sdist.")
endif()

add_library(corvane_ts_runtime STATIC "${_ts_lib}/src/lib.c")
target_include_directories(corvane_ts_runtime SYSTEM PUBLIC "${_ts_lib}/include" PRIVATE "${_ts_lib}/src")
target_compile_definitions(corvane_ts_runtime PRIVATE _POSIX_C_SOURCE=200112L _DEFAULT_SOURCE)
set_target_properties(corvane_ts_runtime PROPERTIES C_STANDARD 11 POSITION_INDEPENDENT_CODE ON)
target_compile_options(corvane_ts_runtime PRIVATE -w)

# A grammar's generated parser and its scanner (which may come from another sdist; an
# empty scanner_dir: the grammar has none). Extra arguments are further include folders.
set(CORVANE_TS_GRAMMARS "")
function(_corvane_grammar target parser_dir scanner_dir)
  if(NOT EXISTS "${parser_dir}/src/parser.c")
    _corvane_missing("${target} grammar" "${parser_dir}/src/parser.c does not exist.")
  endif()
  set(_sources "${parser_dir}/src/parser.c")
  if(NOT scanner_dir STREQUAL "")
    list(APPEND _sources "${scanner_dir}/src/scanner.c")
  endif()
  add_library(${target} STATIC ${_sources})
  target_include_directories(${target} PRIVATE "${parser_dir}/src" ${ARGN})
  set_target_properties(${target} PROPERTIES C_STANDARD 11 POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -w)
  set(CORVANE_TS_GRAMMARS ${CORVANE_TS_GRAMMARS} ${target} PARENT_SCOPE)
endfunction()

_corvane_grammar(corvane_ts_bash "${_ts_bash_dir}" "${_ts_bash_dir}")
_corvane_grammar(corvane_ts_python "${_ts_python_dir}" "${_ts_python_scanner_dir}")
_corvane_grammar(corvane_ts_javascript "${_ts_javascript_dir}" "${_ts_javascript_dir}")
# The JSON sdist leaves out tree_sitter/parser.h; its parser was generated against the
# same ABI 14 header that the Make grammar ships.
_corvane_grammar(corvane_ts_json "${_ts_json_dir}" "" "${_ts_make_dir}/src")
_corvane_grammar(corvane_ts_yaml "${_ts_yaml_dir}" "${_ts_yaml_dir}" "${CMAKE_CURRENT_LIST_DIR}/tree-sitter-yaml")
_corvane_grammar(corvane_ts_make "${_ts_make_dir}" "")
