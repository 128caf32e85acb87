#include <Managed/Forms/Form.h>

namespace Managed {
namespace Forms {

Form::~Form() = default;

}  // namespace Forms
}  // namespace Managed
