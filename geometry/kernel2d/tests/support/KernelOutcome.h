#pragma once
// What a kernel call ended in, as text for tables of cases: "ok", the name of the
// geometric exception's kind, "NotImplemented <its text>" or "out_of_range".

#include <ShapeKernel/GeometricException.h>

#include <stdexcept>
#include <string>

namespace kernelTests {

template <class F>
std::string outcomeOfCall(F f)
{
  namespace X = QRN::EXCEPTION;
  try {
    f();
    return "ok";
  } catch (const std::out_of_range&) {
    return "out_of_range";
  } catch (const X::DegenerateGeometry&) {
    return "DegenerateGeometry";
  } catch (const X::InvalidGeometry&) {
    return "InvalidGeometry";
  } catch (const X::IncompatibleGeometry&) {
    return "IncompatibleGeometry";
  } catch (const X::Superposition&) {
    return "Superposition";
  } catch (const X::NotImplemented& e) {
    return "NotImplemented " + std::string(e.what());
  } catch (const X::GeometricException&) {
    return "GeometricException";
  }
}

}  // namespace kernelTests
