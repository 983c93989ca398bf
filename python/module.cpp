// Placeholder module: replaced by the full interface.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

static PyModuleDef corvane_module = {PyModuleDef_HEAD_INIT, "corvane",
                                     "Python module definition for corvane.", -1, nullptr};

PyMODINIT_FUNC PyInit_corvane(void) { return PyModule_Create(&corvane_module); }
