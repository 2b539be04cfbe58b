#include "test_main.cpp"
