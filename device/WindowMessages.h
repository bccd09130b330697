// The window messages, styles and codes the device's window system works with: the
// platform's, as the trace reads them.
#pragma once

#include "trace/WindowMessages.h"

namespace device {

namespace MessageId = trace::MessageId;
namespace Style = trace::Style;
namespace ExStyle = trace::ExStyle;
namespace OwnerDraw = trace::OwnerDraw;
namespace ActivateState = trace::ActivateState;
namespace VirtualKey = trace::VirtualKey;
namespace ButtonNotification = trace::ButtonNotification;
namespace DialogCode = trace::DialogCode;

using trace::high_word;
using trace::kIdCancel;
using trace::kIdOk;
using trace::low_word;
using trace::make_lparam;
using trace::make_wparam;
using trace::message_name;

} // namespace device
