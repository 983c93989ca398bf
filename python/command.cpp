// The `corvane` command, held by the extension module so that the core is installed once:
// the installed command (cli/launcher.c) loads the module and calls corvane_main. The
// command's main() (cli/main.cpp) is compiled into the module as corvane_cli_main.
int corvane_cli_main(int argc, char** argv);

extern "C" __attribute__((visibility("default"))) int corvane_main(int argc, char** argv) {
  return corvane_cli_main(argc, argv);
}
