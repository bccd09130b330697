// The entry of a message being handled, as both back ends record it.
#include "trace/MessageNames.h"
#include "trace/Trace.h"

namespace trace {

TraceEntry& Trace::open_message(TimeMs time, const MessageBits& message) {
    std::string_view name = known_message_name_view(message.id);
    TraceEntry& entry = push(TraceKind::Message, time, name);
    if (name.empty())
        entry.own_name(message_name(message.id));
    auto decode = [&message](std::vector<Field>& into) { decode_message(message, into); };
    // A message whose parameters are values alone decodes the same every time: a timer's
    // ticks, say, keep the fields of the first.
    if (lparam_kind(message.id) == LParamKind::Value)
        entry.args.own_made_from(message, decode);
    else
        entry.args.change_own([&decode](std::vector<Field>& own) {
            own.clear();
            decode(own);
        });
    return entry;
}

} // namespace trace
