// Compiles the shared precompiled header of the test programs; holds no code.
