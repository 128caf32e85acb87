#pragma once
// One antenna array of the radar configuration as the survey model keeps
// it: identifier, frequency (as the configuration gives it), polarisation
// and name. Not RadarSetup::Array: this is the survey's own small record,
// made by the project from the configuration. Shared (Array::New).

#include <CoreRT/CoreExport.h>

#include <memory>
#include <string>

namespace CoreRT {

class CORE_EXPORT Array {
public:
    // 1 for an array the configuration marks as VV-polarised, 0 otherwise.
    enum Polarization { HH = 0, VV = 1 };

    Array(int id, const std::string& name, const Polarization& polarization, int frequency);
    Array(const Array&) = default;
    Array& operator=(const Array&) = default;

    static std::shared_ptr<Array> New(int id, const std::string& name, const Polarization& polarization,
                                      int frequency);

    int id() const { return _id; }
    std::string name() const { return _name; }
    Polarization polarization() const { return _polarization; }
    int frequency() const { return _frequency; }

private:
    int _id;
    int _frequency;
    Polarization _polarization;
    std::string _name;
};

}  // namespace CoreRT
