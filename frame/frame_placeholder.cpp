// The frame library needs one source before its own code arrives.
