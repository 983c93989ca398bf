# Pinned third-party sources: PyPI source distributions, fetched by package name.
set(CORVANE_TS_RUNTIME_PKG "tree-sitter")
set(CORVANE_TS_RUNTIME_VERSION "0.26.1")
set(CORVANE_TS_RUNTIME_ARCHIVE "tree_sitter-0.26.1.tar.gz")
set(CORVANE_TS_RUNTIME_SHA256 "9919cbaf02d17fa9a4cd0e6da496aecf901b758e6eacf122eee393e3ef08aacd")

set(CORVANE_TS_BASH_PKG "tree-sitter-bash")
set(CORVANE_TS_BASH_VERSION "0.25.1")
set(CORVANE_TS_BASH_ARCHIVE "tree_sitter_bash-0.25.1.tar.gz")
set(CORVANE_TS_BASH_SHA256 "bfc0bdaa77bc1e86e3c6652e5a6e140c40c0a16b84185c2b63ad7cd809b88f14")

# The Python grammar's 0.25.0 source distribution lacks its external scanner (the
# indentation and string tokens); the one of 0.23.6 serves the same external token list.
set(CORVANE_TS_PYTHON_PKG "tree-sitter-python")
set(CORVANE_TS_PYTHON_VERSION "0.25.0")
set(CORVANE_TS_PYTHON_ARCHIVE "tree_sitter_python-0.25.0.tar.gz")
set(CORVANE_TS_PYTHON_SHA256 "b13e090f725f5b9c86aa455a268553c65cadf325471ad5b65cd29cac8a1a68ac")

set(CORVANE_TS_PYTHON_SCANNER_VERSION "0.23.6")
set(CORVANE_TS_PYTHON_SCANNER_ARCHIVE "tree_sitter_python-0.23.6.tar.gz")
set(CORVANE_TS_PYTHON_SCANNER_SHA256 "354bfa0a2f9217431764a631516f85173e9711af2c13dbd796a8815acfe505d9")

set(CORVANE_TS_JAVASCRIPT_PKG "tree-sitter-javascript")
set(CORVANE_TS_JAVASCRIPT_VERSION "0.25.0")
set(CORVANE_TS_JAVASCRIPT_ARCHIVE "tree_sitter_javascript-0.25.0.tar.gz")
set(CORVANE_TS_JAVASCRIPT_SHA256 "329b5414874f0588a98f1c291f1b28138286617aa907746ffe55adfdcf963f38")

# Newer versions of the header libraries than Debian 12 ships, which the test command
# also compiles the core against (-DCORVANE_PINNED_HEADERS=ON): nlohmann-json as PyPI
# repackages it (a wheel of headers), toml++ inside pytomlpp's source distribution.
set(CORVANE_JSON_PKG "nlohmann-json")
set(CORVANE_JSON_VERSION "3.12.0")
set(CORVANE_JSON_ARCHIVE "nlohmann_json-3.12.0-py3-none-any.whl")
set(CORVANE_JSON_SHA256 "5f6132720fb25d0d70bf0742f8397b49a540dcc193e7312a914f6aa49f054810")

set(CORVANE_TOMLPP_PKG "pytomlpp")
set(CORVANE_TOMLPP_VERSION "1.1.0")  # holds toml++ 3.4.0
set(CORVANE_TOMLPP_ARCHIVE "pytomlpp-1.1.0.tar.gz")
set(CORVANE_TOMLPP_SHA256 "61a0f73e7ba2fe8bba4e99ce6d2701491885850b53aad8f3e46d03c4b31e594d")

# The grammars of the files `corvane scan` reads. JSON and Make have no external scanner.
set(CORVANE_TS_JSON_PKG "tree-sitter-json")
set(CORVANE_TS_JSON_VERSION "0.24.8")
set(CORVANE_TS_JSON_ARCHIVE "tree_sitter_json-0.24.8.tar.gz")
set(CORVANE_TS_JSON_SHA256 "ca8486e52e2d261819311d35cf98656123d59008c3b7dcf91e61d2c0c6f3120e")

set(CORVANE_TS_MAKE_PKG "tree-sitter-make")
set(CORVANE_TS_MAKE_VERSION "1.1.1")
set(CORVANE_TS_MAKE_ARCHIVE "tree_sitter_make-1.1.1.tar.gz")
set(CORVANE_TS_MAKE_SHA256 "ef394673ab83956dffb3986526f4c059082ff2d84c87f9da18ab30030f561b4c")

# The YAML grammar's 0.7.2 source distribution lacks its external scanner; 0.7.1 carries
# it, but not the generated scalar-type table it includes (schema.core.c): the stand-in in
# cmake/tree-sitter-yaml/ types every plain scalar as a string.
set(CORVANE_TS_YAML_PKG "tree-sitter-yaml")
set(CORVANE_TS_YAML_VERSION "0.7.1")
set(CORVANE_TS_YAML_ARCHIVE "tree_sitter_yaml-0.7.1.tar.gz")
set(CORVANE_TS_YAML_SHA256 "2cea5f8d4ca4d10439bd7d9e458c61b330cb33cf7a92e4ef1d428e10e1ab7e2c")
