// Holds a precompiled header the benchmark programs share.
