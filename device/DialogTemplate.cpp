/*
 * Turns the bytes of a classic dialog template into a DialogTemplate by reading them once, front
 * to back. TemplateReader keeps the position and checks the remaining length before it takes
 * bytes, so the fields must be read in exactly the order they are stored. A template that ends
 * early or holds something unsupported throws Malformed, which parse_dialog_template catches and
 * turns into its error text and an empty result.
 */
#include "DialogTemplate.h"

#include "WindowMessages.h"

namespace device {

namespace {

struct Malformed {
    std::string what;
};

class TemplateReader {
public:
    explicit TemplateReader(std::span<const std::uint8_t> data) : m_data(data) {}

    std::uint16_t word() {
        need(2);
        std::uint16_t value = static_cast<std::uint16_t>(m_data[m_at] | (m_data[m_at + 1] << 8));
        m_at += 2;
        return value;
    }
    std::int16_t signed_word() { return static_cast<std::int16_t>(word()); }
    std::uint32_t dword() {
        // Two statements, because the order of two word() calls within one expression would be
        // unspecified.
        std::uint32_t low = word();
        return low | (static_cast<std::uint32_t>(word()) << 16);
    }
    std::u16string string() {
        std::u16string text;
        for (char16_t c = word(); c != 0; c = word())
            text.push_back(c);
        return text;
    }
    // A name or, after 0xFFFF, an ordinal.
    std::u16string name_or_ordinal(std::uint16_t* ordinal) {
        std::size_t start = m_at;
        std::uint16_t first = word();
        if (first == 0xFFFF) {
            *ordinal = word();
            return {};
        }
        // The first word was already part of the name, so step back and read it again as the
        // string's first character or its terminator.
        m_at = start;
        *ordinal = 0;
        return string();
    }
    // Rounds up to a multiple of four, counted from the start of the data: 37 becomes 40, 40
    // stays. The result may lie past the end, which need() catches at the next read.
    void align_to_dword() { m_at = (m_at + 3) & ~std::size_t{3}; }
    void skip(std::size_t count) {
        need(count);
        m_at += count;
    }

private:
    void need(std::size_t count) const {
        if (m_at + count > m_data.size())
            throw Malformed{"the template ends early, at byte " + std::to_string(m_at)};
    }

    std::span<const std::uint8_t> m_data;
    std::size_t m_at = 0;
};

std::u16string predefined_class(std::uint16_t atom) {
    switch (atom) {
    case 0x0080:
        return u"Button";
    case 0x0081:
        return u"Edit";
    case 0x0082:
        return u"Static";
    case 0x0083:
        return u"ListBox";
    case 0x0084:
        return u"ScrollBar";
    case 0x0085:
        return u"ComboBox";
    default:
        throw Malformed{"unknown control class atom " + std::to_string(atom)};
    }
}

} // namespace

std::optional<DialogTemplate> parse_dialog_template(std::span<const std::uint8_t> data,
                                                    std::string* error) {
    try {
        TemplateReader reader(data);
        DialogTemplate dialog;
        dialog.style = reader.dword();
        // An extended template starts with the words 1 and 0xFFFF, which read together as a style
        // give 0xFFFF0001.
        if ((dialog.style & 0xFFFF0000u) == 0xFFFF0000u)
            throw Malformed{"an extended template, not a classic one"};
        dialog.ex_style = reader.dword();
        std::uint16_t count = reader.word();
        dialog.x = reader.signed_word();
        dialog.y = reader.signed_word();
        dialog.width = reader.signed_word();
        dialog.height = reader.signed_word();
        std::uint16_t ordinal = 0;
        reader.name_or_ordinal(&ordinal);
        if (ordinal != 0)
            throw Malformed{"a dialog with a menu"};
        dialog.class_name = reader.name_or_ordinal(&ordinal);
        dialog.caption = reader.string();
        // The size and face are stored only when this bit is set; reading them without it would
        // swallow the first control's bytes.
        if (dialog.style & Style::DialogSetFont) {
            dialog.point_size = reader.word();
            dialog.face_name = reader.string();
        }
        for (std::uint16_t i = 0; i < count; ++i) {
            // The strings or data before a control can end off a four-byte boundary, but the
            // control itself starts on one.
            reader.align_to_dword();
            DialogItemTemplate item;
            item.style = reader.dword();
            item.ex_style = reader.dword();
            item.x = reader.signed_word();
            item.y = reader.signed_word();
            item.width = reader.signed_word();
            item.height = reader.signed_word();
            item.id = reader.word();
            std::uint16_t atom = 0;
            item.class_name = reader.name_or_ordinal(&atom);
            if (atom)
                item.class_name = predefined_class(atom);
            std::uint16_t text_ordinal = 0;
            item.text = reader.name_or_ordinal(&text_ordinal);
            // Creation data is a length in bytes and then that many bytes, which are passed over
            // to reach the next control.
            reader.skip(reader.word());
            dialog.items.push_back(std::move(item));
        }
        return dialog;
    } catch (const Malformed& malformed) {
        if (error)
            *error = malformed.what;
        return std::nullopt;
    }
}

} // namespace device
