// Builds the precompiled header that test programs reading the same heavy
// headers share.
