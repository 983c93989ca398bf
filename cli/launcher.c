// The `corvane` command as the Python package installs it: a small program that finds the
// package's extension module, which holds the command too, and runs the command from it.
// So the core is installed once. The module lies where the installer put the package,
// relative to this program in the scripts folder: CORVANE_PACKAGE_DIRS lists the layouts of
// pip's install schemes (a virtual environment, --user, --prefix, --target, --home, and
// the distributions' own site folders).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static const char* const kPackageDirs[] = {CORVANE_PACKAGE_DIRS};

typedef int (*Command)(int argc, char** argv);

// The folder of this program, symbolic links resolved; false when it cannot be read.
static int own_folder(char* folder, size_t size) {
  const ssize_t n = readlink("/proc/self/exe", folder, size - 1);
  if (n <= 0) return 0;
  folder[n] = '\0';
  char* slash = strrchr(folder, '/');
  if (slash == NULL) return 0;
  *slash = '\0';
  return 1;
}

int main(int argc, char** argv) {
  // The module's calls into the interpreter bind when first made, which here they never
  // are; LD_BIND_NOW would bind them all on loading, and fail. Run again without it.
  if (getenv("LD_BIND_NOW") != NULL) {
    unsetenv("LD_BIND_NOW");
    execv("/proc/self/exe", argv);
  }
  char folder[PATH_MAX];
  if (!own_folder(folder, sizeof folder)) {
    fprintf(stderr, "corvane: cannot read where this program lies (/proc/self/exe)\n");
    return 127;
  }
  for (size_t i = 0; i < sizeof kPackageDirs / sizeof kPackageDirs[0]; ++i) {
    char module[PATH_MAX];
    const int n = snprintf(module, sizeof module, "%s/%s/corvane/%s", folder, kPackageDirs[i],
                           CORVANE_MODULE_FILE);
    if (n < 0 || (size_t)n >= sizeof module || access(module, R_OK) != 0) continue;
    // Lazily: the module's calls into the interpreter are never made from here.
    void* loaded = dlopen(module, RTLD_LAZY | RTLD_LOCAL);
    void* entry = loaded == NULL ? NULL : dlsym(loaded, "corvane_main");
    if (entry == NULL) {
      fprintf(stderr, "corvane: cannot load %s: %s\n", module, dlerror());
      return 127;
    }
    Command command;
    memcpy(&command, &entry, sizeof command);  // POSIX: dlsym's pointer is the function's
    return command(argc, argv);
  }
  fprintf(stderr, "corvane: the corvane package (%s) was not found beside %s\n",
          CORVANE_MODULE_FILE, folder);
  return 127;
}
