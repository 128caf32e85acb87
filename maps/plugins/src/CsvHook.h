#pragma once
// libgeotiff's table file-name hook: a table name becomes
// "<ProjectionDataDir>/<name>" (the registry property), or stays as it is
// when the property is unset. Each thread formats into its own string, so
// no length or concurrent call can overrun or change another's answer.

const char* GbrCsvFileName(const char* name);
// Installs the hook (libgeotiff 1.7 still declares it, though it reads its
// definitions from PROJ).
void GbrInstallCsvHook();
