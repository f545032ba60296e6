// The reference host library: our stand-in for the host's utility library,
// property library, dispatcher and unit-based I/O.
