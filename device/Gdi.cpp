/*
 * Carries out drawing calls made on handles: each one looks up its context in the shared object
 * table, gets a Painter for it and draws through that, giving false or 0 when either step fails. A
 * window's context draws on its top-level window's surface, at a place kept per window layout; a
 * memory context draws straight into its selected bitmap. Each bitmap but the stock one counts the
 * contexts holding it: select and delete_dc keep that count, and delete_object relies on it. The
 * window manager, the table and the face are borrowed, so they must outlive their use here.
 */
#include "Gdi.h"

#include "WindowManager.h"

namespace device {

Gdi::Gdi(const WindowManager& windows, GraphicsObjectTable& objects)
    : m_windows(windows), m_objects(objects) {}

// Null for an unknown handle and for an object of another kind, so a bitmap's handle passed as a
// context fails the call instead of being cast wrongly. The table keeps the object.
DeviceContext* Gdi::context(std::uint32_t dc) const {
    return m_objects.get_as<DeviceContext>(dc, GraphicsKind::Context);
}

BitmapObject* Gdi::bitmap(std::uint32_t handle) const {
    return m_objects.get_as<BitmapObject>(handle, GraphicsKind::Bitmap);
}

// The context stores the window's handle, so where it draws is worked out at drawing time. The
// font is copied once, here: a font given to the window later does not reach a context already
// made.
std::uint32_t Gdi::create_window_dc(WindowHandle window, bool whole_window) {
    const Window* target = m_windows.find(window);
    if (!target)
        return 0;
    std::unique_ptr<DeviceContext> context = new_context();
    context->window = window;
    context->whole_window = whole_window;
    context->font = target->font ? target->font : system_font();
    return m_objects.add(std::move(context));
}

std::uint32_t Gdi::create_memory_dc(std::uint32_t like) {
    // `like` only has to be a context when it is given; nothing is copied from it.
    if (like && !context(like))
        return 0;
    // Made on the first call and shared by all later memory contexts. It is left out of the
    // selected_into count, here as in select and delete_dc.
    if (!m_stock_bitmap)
        m_stock_bitmap = m_objects.add(std::make_unique<BitmapObject>(Bitmap(1, 1), 1));
    std::unique_ptr<DeviceContext> memory = new_context();
    memory->bitmap = m_stock_bitmap;
    memory->font = system_font();
    return m_objects.add(std::move(memory));
}

bool Gdi::delete_dc(std::uint32_t dc) {
    DeviceContext* target = context(dc);
    if (!target)
        return false;
    // Without this the bitmap would still count as selected after its context is gone, and
    // delete_object would go on refusing it. A window's context has bitmap 0, for which no object
    // is found.
    if (BitmapObject* selected = bitmap(target->bitmap);
        selected && target->bitmap != m_stock_bitmap)
        --selected->selected_into;
    std::unique_ptr<GraphicsObject> deleted = m_objects.take(dc);
    // With the spare list full, `deleted` still owns the context and frees it on return. The cast
    // holds because context() has already checked the kind.
    if (m_spare_contexts.size() < kSpareContexts)
        m_spare_contexts.emplace_back(static_cast<DeviceContext*>(deleted.release()));
    return true;
}

// A spare context is overwritten with a default one before it is handed out, so no window, bitmap,
// font or colour of its former use carries over.
std::unique_ptr<DeviceContext> Gdi::new_context() {
    if (m_spare_contexts.empty())
        return std::make_unique<DeviceContext>();
    std::unique_ptr<DeviceContext> context = std::move(m_spare_contexts.back());
    m_spare_contexts.pop_back();
    *context = DeviceContext();
    return context;
}

bool Gdi::delete_object(std::uint32_t object) {
    if (!object || object == m_stock_bitmap || object == m_system_font)
        return false;
    GraphicsObject* found = m_objects.get(object);
    // Contexts must go through delete_dc, which also releases their bitmap. Fonts have no such
    // count: one can be deleted while selected, and font_height then falls back to the system
    // height.
    if (!found || found->kind() == GraphicsKind::Context)
        return false;
    if (found->kind() == GraphicsKind::Bitmap && static_cast<BitmapObject*>(found)->selected_into)
        return false;
    return m_objects.remove(object);
}

std::optional<std::uint32_t> Gdi::select(std::uint32_t dc, std::uint32_t object) {
    DeviceContext* target = context(dc);
    GraphicsObject* found = m_objects.get(object);
    if (!target || !found)
        return std::nullopt;
    if (found->kind() == GraphicsKind::Font) {
        std::uint32_t previous = target->font;
        target->font = object;
        return previous;
    }
    // A bitmap is in one memory context at a time; the stock bitmap is in any number.
    if (found->kind() == GraphicsKind::Bitmap && !target->window) {
        auto* incoming = static_cast<BitmapObject*>(found);
        // With a bitmap held by context A, selecting it into B is refused and changes nothing.
        // Selecting it into A again passes this test and returns just below, before the counts are
        // touched, so its count stays 1.
        if (object != m_stock_bitmap && incoming->selected_into && target->bitmap != object)
            return std::nullopt;
        std::uint32_t previous = target->bitmap;
        if (previous == object)
            return previous;
        // The old bitmap's count drops and the new one's rises together with the change of handle;
        // a count out of step would block a deletion or allow one too early.
        if (BitmapObject* outgoing = bitmap(previous); outgoing && previous != m_stock_bitmap)
            --outgoing->selected_into;
        if (object != m_stock_bitmap)
            ++incoming->selected_into;
        target->bitmap = object;
        return previous;
    }
    return std::nullopt;
}

std::uint32_t Gdi::create_bitmap(DecodedDib dib) {
    return m_objects.add(std::make_unique<BitmapObject>(std::move(dib.pixels), dib.bits_per_pixel));
}

std::uint32_t Gdi::system_font() {
    if (!m_system_font)
        m_system_font = m_objects.add(std::make_unique<Font>(u"System", kSystemFontHeight));
    return m_system_font;
}

int Gdi::font_height(const DeviceContext& context) const {
    if (const Font* font = m_objects.get_as<Font>(context.font, GraphicsKind::Font))
        return font->pixel_height();
    return kSystemFontHeight;
}

// A window's context draws on its top-level window's surface (which holds the whole
// window, frame included), from the corner of the window's client area or of the window,
// clipped to that and to the client area of every window it lies in. One walk up the
// parents finds all of it, and it holds until the window layout changes: every drawing
// call asks for its painter.
std::optional<Painter> Gdi::painter(const DeviceContext& context) const {
    if (context.window) {
        KeptPlace& kept = m_places[place_index(context.window, context.whole_window)];
        // Windows whose handles differ by a multiple of 0x400 share a slot, so window and flag are
        // compared as well as the layout. An unused slot has window 0 and cannot match here.
        if (kept.window != context.window || kept.whole_window != context.whole_window ||
            kept.layout != m_windows.layout())
            kept = place_of(context);
        // A place without a surface is kept too, so a window that cannot draw is not walked again
        // until the layout changes.
        if (!kept.surface)
            return std::nullopt;
        return Painter(*kept.surface, kept.origin, kept.clip);
    }
    BitmapObject* selected = bitmap(context.bitmap);
    if (!selected)
        return std::nullopt;
    Bitmap& pixels = selected->pixels();
    return Painter(pixels, {0, 0}, pixels.rect());
}

// Failures carry the same window, flag and layout as a success, which lets painter keep either.
// The surface is a bare pointer: whatever replaces or frees a surface has to change the layout
// number as well.
Gdi::KeptPlace Gdi::place_of(const DeviceContext& context) const {
    KeptPlace none{context.window, context.whole_window, m_windows.layout(), nullptr, {}, {}};
    const Window* at = m_windows.find(context.window);
    if (!at)
        return none;
    // In the coordinates of the window `at` is, from its top-left corner.
    Rect place =
        context.whole_window ? Rect{0, 0, at->rect.width, at->rect.height} : at->client_rect();
    Rect clip = place;
    while (at->parent) {
        const Window* parent = m_windows.find(at->parent);
        if (!parent)
            return none;
        // A child's position counts from inside its parent's frame: at x 10 in a parent with a
        // frame of 3, the child's left edge is at 13 in the parent.
        const int dx = at->rect.x + parent->frame_width();
        const int dy = at->rect.y + parent->frame_width();
        place = place.translated(dx, dy);
        // Only the clip shrinks. The place keeps its full position, so a child partly outside its
        // parent still draws from its true corner, which may lie outside the clip.
        clip = clip.translated(dx, dy).intersected(parent->client_rect());
        at = parent;
    }
    if (!at->surface)
        return none;
    return {context.window,    context.whole_window, m_windows.layout(),
            at->surface.get(), {place.x, place.y},   clip};
}

// Takes the null of a failed lookup, so callers test only the painter: when there is one, the
// context is not null either.
std::optional<Painter> Gdi::painter_of(const DeviceContext* context) const {
    return context ? painter(*context) : std::nullopt;
}

bool Gdi::fill(std::uint32_t dc, Rect rect, Color color) {
    DeviceContext* target = context(dc);
    std::optional<Painter> paint = painter_of(target);
    if (!paint)
        return false;
    paint->fill_rect(rect, color);
    return true;
}

bool Gdi::text_out(std::uint32_t dc, Point top_left, std::optional<Rect> opaque_rect,
                   std::u16string_view text) {
    DeviceContext* target = context(dc);
    std::optional<Painter> paint = painter_of(target);
    if (!paint)
        return false;
    if (opaque_rect)
        paint->fill_rect(*opaque_rect, target->background);
    // Tested after the fill, so a call with empty text still paints its rectangle and succeeds,
    // even with no face set.
    if (text.empty())
        return true;
    const FontFace* face = m_face;
    if (!face)
        return false;
    int height = font_height(*target);
    // The text's own background is left out when a rectangle was filled, as that fill has already
    // laid the background down.
    paint->draw_text_line(top_left.x, top_left.y, text, *face, height, target->text,
                          target->opaque && !opaque_rect ? std::optional<Color>(target->background)
                                                         : std::nullopt);
    return true;
}

namespace {

struct BorderColors {
    Color top_left;
    Color bottom_right;
};

// One line of pixels round the rectangle, `inset` pixels in: the top and left sides in
// one colour up to the far corners, the bottom and right sides in the other.
void draw_border(Painter& paint, Rect rect, int inset, BorderColors colors, std::uint32_t sides) {
    // `right` and `bottom` are the last pixels, not one past them. For a 10 by 10 rectangle at 0,
    // 0 with inset 0 both are 9: the top side takes columns 0 to 8 and the bottom side 0 to 9,
    // leaving the shared corners to the bottom and right colour.
    int left = rect.x + inset;
    int top = rect.y + inset;
    int right = rect.right() - 1 - inset;
    int bottom = rect.bottom() - 1 - inset;
    // A rectangle too small for this ring draws nothing: 2 pixels wide with inset 1 gives left 1
    // and right 0.
    if (right < left || bottom < top)
        return;
    if (sides & EdgeFlags::Top)
        paint.fill_rect(Rect::from_edges(left, top, right, top + 1), colors.top_left);
    if (sides & EdgeFlags::Left)
        paint.fill_rect(Rect::from_edges(left, top, left + 1, bottom), colors.top_left);
    if (sides & EdgeFlags::Bottom)
        paint.fill_rect(Rect::from_edges(left, bottom, right + 1, bottom + 1), colors.bottom_right);
    if (sides & EdgeFlags::Right)
        paint.fill_rect(Rect::from_edges(right, top, right + 1, bottom + 1), colors.bottom_right);
}

} // namespace

// `edge` and `sides` use the same numbers for different things (RaisedOuter and Left are both 1),
// so swapped arguments still compile. In each ring raised wins over sunken, and the inner ring
// stays one pixel in even without an outer one.
bool Gdi::draw_edge(std::uint32_t dc, Rect rect, std::uint32_t edge, std::uint32_t sides) {
    DeviceContext* target = context(dc);
    std::optional<Painter> paint = painter_of(target);
    if (!paint)
        return false;
    if (edge & EdgeFlags::RaisedOuter)
        draw_border(*paint, rect, 0, {SystemColor::Light, SystemColor::DarkShadow}, sides);
    else if (edge & EdgeFlags::SunkenOuter)
        draw_border(*paint, rect, 0, {SystemColor::Shadow, SystemColor::Highlight}, sides);
    if (edge & EdgeFlags::RaisedInner)
        draw_border(*paint, rect, 1, {SystemColor::Highlight, SystemColor::Shadow}, sides);
    else if (edge & EdgeFlags::SunkenInner)
        draw_border(*paint, rect, 1, {SystemColor::DarkShadow, SystemColor::Light}, sides);
    return true;
}

// Every other pixel of the rectangle's outline, inverted, so that drawing it twice
// takes it away again.
bool Gdi::draw_focus_rect(std::uint32_t dc, Rect rect) {
    DeviceContext* target = context(dc);
    std::optional<Painter> paint = painter_of(target);
    if (!paint)
        return false;
    paint->invert_dotted_outline(rect);
    return true;
}

bool Gdi::stretch_copy(std::uint32_t dc, Rect destination, std::uint32_t source_dc, Rect source) {
    DeviceContext* target = context(dc);
    DeviceContext* from = context(source_dc);
    // The source has to be a memory context, since the pixels are read from its selected bitmap.
    if (!target || !from || from->window)
        return false;
    BitmapObject* pixels = bitmap(from->bitmap);
    std::optional<Painter> paint = painter(*target);
    if (!pixels || !paint)
        return false;
    // A picture drawn again at the same size is stretched once.
    if (const StretchedPicture* picture = pixels->stretched(source, destination.size()))
        paint->draw_picture(*picture, {destination.x, destination.y});
    else
        paint->stretch_blit(pixels->pixels(), source, destination);
    return true;
}

int Gdi::draw_text(std::uint32_t dc, std::u16string_view text, Rect rect, std::uint32_t format) {
    DeviceContext* target = context(dc);
    std::optional<Painter> paint = painter_of(target);
    const FontFace* face = m_face;
    if (!paint || !face)
        return 0;
    int height = font_height(*target);
    FontFace::Metrics metrics = face->metrics(height);
    // A line kept as the pixels it leaves over its filled box comes with its width.
    const StretchedPicture* kept =
        target->opaque ? face->text_on_background(text, height, target->text, target->background)
                       : nullptr;
    int width = kept ? kept->drawn.width : face->text_width(text, height);
    int x = rect.x;
    if (format & TextFormat::Center)
        x = rect.x + (rect.width - width) / 2;
    else if (format & TextFormat::Right)
        x = rect.right() - width;
    int y = rect.y;
    // Without SingleLine the vertical flags are ignored and the text stays at the top.
    if (format & TextFormat::SingleLine) {
        if (format & TextFormat::VCenter)
            y = rect.y + (rect.height - metrics.height) / 2;
        else if (format & TextFormat::Bottom)
            y = rect.bottom() - metrics.height;
    }
    // NoClip lifts only the limit to `rect`; the painter's own clip to the window or bitmap
    // remains.
    Painter clipped = *paint;
    if (!(format & TextFormat::NoClip))
        clipped = paint->clipped_to(rect);
    if (kept) {
        clipped.draw_picture(*kept, {x, y});
    } else {
        if (target->opaque)
            clipped.fill_rect({x, y, width, metrics.height}, target->background);
        // This call takes the baseline, hence the ascent added to the top.
        clipped.draw_text(x, y + metrics.ascent, text, *face, height, target->text);
    }
    if ((format & TextFormat::SingleLine) && (format & (TextFormat::VCenter | TextFormat::Bottom)))
        return y - rect.y + metrics.height;
    return metrics.height;
}

std::size_t Gdi::live_objects(GraphicsKind kind) const {
    // A stock object counts only once it has been made, as both are created on first use.
    std::size_t stock = kind == GraphicsKind::Bitmap ? m_stock_bitmap != 0
                        : kind == GraphicsKind::Font ? m_system_font != 0
                                                     : 0;
    return m_objects.live_count(kind) - stock;
}

} // namespace device
