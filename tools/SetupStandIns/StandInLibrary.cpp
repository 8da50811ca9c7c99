// A stand-in for a shared system library: its version block is all it has.
