// The corridors: the one-sided offset and the hall way.
