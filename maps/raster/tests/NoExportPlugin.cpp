// A module named like a driver plug-in that lacks the registration exports.
extern "C" __attribute__((visibility("default"))) int NoExportPluginMarker() { return 7; }
