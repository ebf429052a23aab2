/*
 * Turns a layout of bands into a paged document, driven by the values the caller supplies.
 * Report::open() checks the layout and prepares each band, resolving names to indexes into shared
 * slots and tallies. The caller then sets values and prints details: each detail inside the groups
 * first closes and opens the groups whose keys changed, then flows down the page, starting new
 * pages as needed and feeding the totals. finish() closes the open groups, draws the last page
 * footer and moves the document out, so it comes last and is called once.
 */
#include "platform/report/report.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/report/fonts.h"
#include "platform/rt/picture.h"
#include "platform/rt/picture_shape.h"
#include "platform/rt/text.h"

namespace report {
namespace {

// A page number's picture written without its '@p' and closing 'p' ("Pagina <<<#") is the
// same pattern.
std::string page_picture(const std::string& picture) {
  // check() and open() both go through this function, so the picture that was checked is the one
  // drawn. A picture without any digit place comes back unchanged, and check() refuses it unless
  // it is empty.
  const auto shape = rt::pic::parse(picture);
  if (shape && shape->kind == rt::pic::Shape::kPattern) return picture;
  if (picture.find_first_of("#<") == std::string::npos) return picture;
  return "@p" + picture + "p";
}

// The page number's picture with as many more '<' before its first digit place as the number
// has digits over its places: page 10,000 shows whole through "@pPagina <<<#p", and the pages
// that fit are drawn as before.
std::string page_number(int number, const std::string& picture) {
  const size_t digits = std::to_string(number).size();
  size_t places = 0;
  for (const char c : picture) places += c == '#' || c == '<';
  // The early return for no places also protects the insert below, which would throw on a position
  // that was not found. With four places, page 12345 needs one more: "<<<#" becomes "<<<<#".
  if (places == 0 || digits <= places) return rt::format(static_cast<double>(number), picture);
  std::string grown = picture;
  grown.insert(grown.find_first_of("#<"), digits - places, '<');
  return rt::format(static_cast<double>(number), grown);
}

// A picture that cannot be parsed counts as text.
bool is_text_picture(const std::string& picture) {
  const auto shape = rt::pic::parse(picture);
  return !shape || shape->kind == rt::pic::Shape::kText;
}

std::string band_label(const Band& b) {
  return b.name.empty() ? std::string("(sin nombre)") : b.name;
}

// With is_transparent and std::equal_to<>, the index can be searched by string_view without
// building a std::string for each lookup.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

struct Slot {
  Value::Kind kind;
  double number = 0;
  std::string text;
  // The kind is left out because only values of the same slot are compared, and a slot's kind is
  // fixed when the report is opened.
  bool operator==(const Slot& o) const { return number == o.number && text == o.text; }
};

// A running total. It belongs to the report rather than to the band that shows it, because details
// feed it and another band, such as a group footer, may print it.
struct Tally {
  int value;  // the slot added up
  Total total;
  Reset reset;
  // It is -1 for a total outside the groups that names no reset group; no group break then clears
  // it.
  int level;  // the group whose break starts it again
  double sum = 0;
};

// A visible control with its names resolved. Report::open() fills the leading fields by position,
// so their order here must match the initializer there.
struct Item {
  Control::Kind kind;
  Box box;
  std::string text;  // fixed text, image file
  std::string picture;
  bool text_picture = true;
  TextStyle style;
  int value = -1;  // slot shown
  int tally = -1;  // shown instead of the slot
  int thickness = 10;
  bool logo = false;
  std::string stored;  // a logo's own image
};

struct Prepared {
  std::string name;
  int height = 0;  // 0 when every control is hidden: the band shows nothing
  int x = 0, y = 0;
  std::vector<Item> items;
  std::vector<int> feeds;  // the tallies its printing adds to
  bool page_after = false;
  bool every_page = false;
  bool outside = false;
};

struct PreparedGroup {
  int key = -1;
  std::optional<Prepared> header, footer;
  bool page_before = false;
  bool open = false;
  // The key's value when the group was opened; breaks() compares the current value with it.
  Slot last;
};

}  // namespace

struct Report::Impl {
  std::string name;
  Document doc;
  Box area;
  std::vector<Slot> slots;
  std::vector<Slot> last_detail;  // the values of the last detail printed inside the groups
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> index;
  std::vector<Tally> tallies;
  std::optional<Prepared> page_header, page_footer;
  std::vector<PreparedGroup> groups;
  std::map<std::string, Prepared, std::less<>> details;
  bool started = false;
  bool body_printed = false;  // a band other than a repeated header on this page
  bool break_pending = false;
  // The top of the next flowing band, moved down by place() and by repeated group headers.
  int y = 0;

  Impl(int w, int h) : doc(w, h) {}

  // ------------------------------------------------------------ drawing a band

  std::string shown(const Item& it) const {
    // The number is the document's page count so far, that is, the page being drawn, not the final
    // total.
    if (it.kind == Control::PageNumber) return rt::trim(page_number(doc.page_count(), it.picture));
    std::string out;
    if (it.tally >= 0) {
      out = rt::format(tallies[it.tally].sum, it.picture);
    } else {
      // A number without a picture takes its plain text form. Formatting follows the slot's kind,
      // not the picture's.
      const Slot& s = slots[it.value];
      if (it.picture.empty())
        out = s.kind == Value::Number ? rt::to_text(s.number) : s.text;
      else
        out = s.kind == Value::Number ? rt::format(s.number, it.picture)
                                      : rt::format(s.text, it.picture);
    }
    out = printable(out);
    // Text loses only what rt::clip removes, while numbers are trimmed on both sides, so padding
    // from the picture does not shift them inside their box.
    return it.text_picture ? rt::clip(out) : rt::trim(out);
  }

  // Fills lines greedily: a word joins the line while the result fits the box's width. A single
  // word wider than the box gets a line of its own, uncut, and runs of blanks shrink to one.
  void wrap(const Item& it, int x, int y0) {
    const std::string text = rt::trim(shown(it));
    // At least 1, since it divides the height below. A box 100 high with lines of 30 holds three
    // lines; a box lower than one line still shows one.
    const int lh = std::max(1, static_cast<int>(std::lround(line_height(it.style))));
    const int lines = std::max(1, it.box.height / lh);
    std::string line;
    int n = 0;
    auto flush = [&] {
      // Lines beyond the box are counted but not drawn, so long text is cut at the bottom instead
      // of running into the next band.
      if (n < lines) doc.text({x, y0 + n * lh, it.box.width, lh}, line, it.style);
      ++n;
      line.clear();
    };
    for (size_t i = 0; i < text.size();) {
      size_t end = text.find(' ', i);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(i, end - i);
      i = end + 1;
      if (word.empty()) continue;
      const std::string longer = line.empty() ? word : line + " " + word;
      if (!line.empty() && text_width(longer, it.style) > it.box.width)
        flush(), line = word;
      else
        line = longer;
    }
    if (!line.empty()) flush();
  }

  void draw(const Prepared& b, int bx, int by) {
    for (const Item& it : b.items) {
      const Box box{bx + it.box.x, by + it.box.y, it.box.width, it.box.height};
      switch (it.kind) {
        case Control::Text:
          doc.text(box, it.text, it.style);
          break;
        case Control::Field:
        case Control::PageNumber:
          doc.text(box, shown(it), it.style);
          break;
        case Control::TextBox:
          wrap(it, box.x, box.y);
          break;
        case Control::Rule:
          // The box's size gives the far end of the line, so a height of 0 draws it level and a
          // width of 0 upright.
          doc.line({box.x, box.y}, {box.x + box.width, box.y + box.height}, it.thickness);
          break;
        case Control::Frame:
          doc.box(box, it.thickness);
          break;
        case Control::Shade:
          // Here the thickness is a shade in thousandths: 150 becomes 0.15.
          doc.shade(box, it.thickness / 1000.0);
          break;
        case Control::Image:
          if (!it.text.empty()) doc.image(box, it.text);  // a stored image that is there
          break;
      }
    }
  }

  // ------------------------------------------------------------ pages

  void start_page() {
    // The document already has its first page when printing starts, so only later pages are added.
    if (started) doc.new_page();
    started = true;
    body_printed = false;
    break_pending = false;
    // Page totals restart after the old page's footer has shown them and before the new page's
    // header is drawn.
    for (Tally& t : tallies)
      if (t.reset == Reset::Page) t.sum = 0;
    if (page_header) draw(*page_header, page_header->x, page_header->y);
    y = area.y;
    // Repeated headers are drawn directly and leave body_printed false. A band too tall for the
    // space below them is then printed here instead of starting yet another page.
    for (const PreparedGroup& g : groups)
      if (g.open && g.header && g.header->every_page) {
        draw(*g.header, area.x, y);
        y += g.header->height;
      }
  }

  void end_page() {
    if (page_footer) draw(*page_footer, page_footer->x, page_footer->y);
  }

  void new_page() {
    end_page();
    start_page();
  }

  // Prints a flowing band: on a new page when it does not fit in what is left of the area
  // (a band taller than the whole area is printed from the top of a page all the same).
  void place(const Prepared& b) {
    if (b.height > 0) {
      if (!started)
        start_page();
      else if (break_pending || (body_printed && y + b.height > area.y + area.height))
        new_page();
    }
    // Fed once the band's page is known: a detail that goes on to the next page counts there.
    for (int t : b.feeds)
      tallies[t].sum += tallies[t].total == Total::Count ? 1 : slots[tallies[t].value].number;
    // A hidden band has fed its totals by now, but takes no space and changes nothing about the
    // page.
    if (b.height == 0) return;
    draw(b, area.x, y);
    y += b.height;
    body_printed = true;
    // The break waits for the next band that shows, so a report ending with this band gets no
    // empty page after it.
    if (b.page_after) break_pending = true;
  }

  // ------------------------------------------------------------ groups

  void close_from(size_t level) {
    // Inner groups close before outer ones. A group stays open while its footer is placed, so if
    // the footer moves to a new page, a repeating header appears above it.
    for (size_t k = groups.size(); k-- > level;) {
      if (!groups[k].open) continue;
      if (groups[k].footer) place(*groups[k].footer);
      groups[k].open = false;
    }
    // Cleared only after all the footers have been printed, since those footers show the sums. A
    // break at level 1 clears the totals of levels 1 and 2 and keeps those of level 0.
    for (Tally& t : tallies)
      if (t.reset == Reset::Group && t.level >= static_cast<int>(level)) t.sum = 0;
  }

  void open_from(size_t level) {
    bool broke = false;  // one new page for the groups that open together
    for (size_t k = level; k < groups.size(); ++k) {
      PreparedGroup& g = groups[k];
      // No page is started when nothing but repeated headers stands on the current one, which
      // would leave it almost empty.
      if (g.page_before && !broke && started && body_printed) new_page(), broke = true;
      g.last = slots[g.key];
      if (g.header) place(*g.header);
      // Set after the header is placed: if placing it starts a new page, start_page() must not
      // repeat that same header first.
      g.open = true;
    }
  }

  void breaks() {
    // Finds the outermost group that is closed or whose key changed; every group inside it
    // restarts too. With groups by region and city, a new region reopens the city group even if
    // the city's name is the same.
    size_t level = 0;
    while (level < groups.size() && groups[level].open &&
           groups[level].last == slots[groups[level].key])
      ++level;
    if (level == groups.size()) return;
    // The footers show the group's last detail, not the one that ends it.
    slots.swap(last_detail);
    close_from(level);
    // Swapped back before the headers are printed, because they show the new detail's values. On
    // the first detail last_detail is empty, but no group is open then, so no footer reads the
    // emptied slots.
    slots.swap(last_detail);
    open_from(level);
  }
};

// ------------------------------------------------------------------ checking a layout

namespace {

// Each test returns false at the first problem, and that problem's message is the one reported.
// The names are checked here so that the at() lookups in Report::open() find them without
// throwing.
struct Checker {
  const Layout& l;
  const Options& o;
  std::string error;

  bool fail(const std::string& why) {
    if (error.empty()) error = "El reporte " + l.name + ": " + why;
    return false;
  }
  const Value* value(const std::string& name) const {
    for (const Value& v : l.values)
      if (v.name == name) return &v;
    return nullptr;
  }
  bool font(const Font& f) {
    std::string why;
    return typeface_drawn(f.typeface, &why) || fail(why);
  }
  bool group(const std::string& name) const {
    for (const Group& g : l.groups)
      if (g.name == name) return true;
    return false;
  }
  bool band(const Band& b) {
    // A width of 0 means the full width of the area.
    const int width = b.width ? b.width : l.area.width;
    for (const Control& c : b.controls) {
      const std::string what = c.text.empty() ? std::string("(sin texto)") : c.text;
      // Controls may touch the band's edges but not pass them; in a band 200 wide, x 150 with
      // width 50 is accepted and width 51 is not. Hidden controls are held to the same rules.
      if (c.x < 0 || c.y < 0 || c.width < 0 || c.height < 0 || c.x + c.width > width ||
          c.y + c.height > b.height)
        return fail("el control " + what + " queda fuera de la banda " + band_label(b));
      const bool shows_value = c.kind == Control::Field || c.kind == Control::TextBox;
      if (shows_value && !value(c.text))
        return fail("la banda " + band_label(b) + " nombra el valor desconocido " + what);
      if (c.total != Total::None && !shows_value)
        return fail("el total " + what + " en la banda " + band_label(b) + " no nombra un valor");
      // value() cannot return null here: a total on a control that shows no value, or on an
      // unknown value, has been refused above.
      if (c.total == Total::Sum && value(c.text)->kind != Value::Number)
        return fail("el total de " + what + " en la banda " + band_label(b) +
                    " no suma un valor numérico");
      if (!c.reset_group.empty() && !group(c.reset_group))
        return fail("el total de " + what + " vuelve a cero en el grupo desconocido " +
                    c.reset_group);
      const std::string picture =
          c.kind == Control::PageNumber ? page_picture(c.picture) : c.picture;
      if ((shows_value || c.kind == Control::PageNumber) && !picture.empty()) {
        const auto shape = rt::pic::parse(picture);
        if (!shape || (c.kind == Control::PageNumber && shape->kind != rt::pic::Shape::kPattern))
          return fail("la máscara " + c.picture + " de " + what + " no se puede mostrar");
      }
      // A font given in the options replaces all the others, so the control's own font matters
      // only without it.
      if (c.font && !o.font && !font(*c.font)) return false;
    }
    return true;
  }
  bool run() {
    if (o.font ? !font(*o.font) : !font(l.font)) return false;
    for (const Group& g : l.groups) {
      if (!value(g.key))
        return fail("el grupo " + g.name + " corta por el valor desconocido " + g.key);
      if (g.header && !band(*g.header)) return false;
      if (g.footer && !band(*g.footer)) return false;
    }
    if (l.page_header && !band(*l.page_header)) return false;
    if (l.page_footer && !band(*l.page_footer)) return false;
    for (const Band& b : l.details)
      if (!band(b)) return false;
    return true;
  }
};

}  // namespace

std::string check(const Layout& layout, const Options& options) {
  Checker c{layout, options, {}};
  c.run();
  return c.error;
}

// ------------------------------------------------------------------ opening

Report::Report(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Report::~Report() = default;

std::unique_ptr<Report> Report::open(const Layout& l, const Options& o, std::string* error) {
  if (std::string why = check(l, o); !why.empty()) {
    if (error) *error = why;
    return nullptr;
  }
  // When the layout and the options disagree on orientation, the paper's sides are exchanged: 2100
  // by 2970 becomes 2970 by 2100.
  const bool turned = l.landscape != o.landscape;
  auto impl = std::make_unique<Impl>(turned ? l.paper_height : l.paper_width,
                                     turned ? l.paper_width : l.paper_height);
  Impl& r = *impl;
  r.name = l.name;
  r.area = l.area;
  for (const Value& v : l.values) {
    // The slot's index is taken before the slot is added. If a name occurs twice, emplace keeps
    // the first, which is also the one Checker::value() finds.
    r.index.emplace(v.name, static_cast<int>(r.slots.size()));
    r.slots.push_back({v.kind, 0, {}});
  }
  std::map<std::string, int> level;
  for (size_t k = 0; k < l.groups.size(); ++k) level[l.groups[k].name] = static_cast<int>(k);
  std::string logo;
  // A logo file that does not exist leaves this empty, and the layout's own image is used instead.
  if (!o.logo.empty() && std::filesystem::exists(rt::clip(o.logo))) logo = rt::clip(o.logo);

  // The band's controls as drawn; group is the level of the group holding the band (-1
  // outside the groups).
  auto prepare = [&](const Band& b, int group) {
    Prepared p;
    p.name = b.name;
    p.x = b.x;
    p.y = b.y;
    p.page_after = b.page_after;
    p.every_page = b.every_page;
    p.outside = b.outside_groups;
    // A band without controls is not hidden: it keeps its height and works as blank space.
    bool all_hidden = !b.controls.empty();
    for (const Control& c : b.controls) {
      const bool shows_value = c.kind == Control::Field || c.kind == Control::TextBox;
      const int slot = shows_value ? r.index.at(c.text) : -1;
      int tally = -1;
      if (c.total != Total::None) {
        // Without a named group, the total restarts with the group that holds the band.
        int lv = c.reset_group.empty() ? group : level.at(c.reset_group);
        // Tallies are added before the hidden test below, so their indexes do not depend on which
        // controls are visible.
        r.tallies.push_back({slot, c.total, c.reset, lv});
        tally = static_cast<int>(r.tallies.size()) - 1;
      }
      all_hidden = all_hidden && c.hidden;
      if (c.hidden) continue;
      // The font in the options wins, then the control's own, then the layout's.
      const Font& f = o.font ? *o.font : c.font ? *c.font : l.font;
      Item it{c.kind,     {c.x, c.y, c.width, c.height},
              c.text,     c.picture,
              true,       {f.points, f.bold, f.italic, c.align, f.colour},
              slot,       tally,
              c.thickness};
      if (c.kind == Control::Text && o.translate) it.text = o.translate(c.text);
      if (c.kind == Control::PageNumber) it.picture = page_picture(c.picture);
      // Without a picture, only a text value is treated as text; with one, the picture decides.
      it.text_picture = it.picture.empty() ? c.kind != Control::PageNumber && slot >= 0 &&
                                                 r.slots[slot].kind == Value::Text
                                           : is_text_picture(it.picture);
      if (c.kind == Control::Image) {
        it.logo = c.logo;
        // Existence is tested once, at opening; a missing image becomes an empty name, which
        // draw() skips.
        it.stored = std::filesystem::exists(c.text) ? c.text : std::string();
        it.text = c.logo && !logo.empty() ? logo : it.stored;
      }
      p.items.push_back(std::move(it));
    }
    p.height = all_hidden ? 0 : b.height;
    return p;
  };

  if (l.page_header) r.page_header = prepare(*l.page_header, -1);
  if (l.page_footer) r.page_footer = prepare(*l.page_footer, -1);
  for (size_t k = 0; k < l.groups.size(); ++k) {
    const Group& g = l.groups[k];
    PreparedGroup pg;
    pg.key = r.index.at(g.key);
    pg.page_before = g.page_before;
    if (g.header) pg.header = prepare(*g.header, static_cast<int>(k));
    if (g.footer) pg.footer = prepare(*g.footer, static_cast<int>(k));
    r.groups.push_back(std::move(pg));
  }
  for (const Band& b : l.details) {
    // A detail belongs to the innermost group; with no groups this gives -1, the same as for a
    // band outside them.
    const int inner = b.outside_groups ? -1 : static_cast<int>(l.groups.size()) - 1;
    r.details.emplace(b.name, prepare(b, inner));
  }

  // A detail feeds the totals of every value it shows, hidden or not.
  for (const Band& b : l.details) {
    Prepared& d = r.details.at(b.name);
    // Runs after all bands are prepared, because a total in any of them may depend on this detail.
    // The break makes a detail that shows a value twice feed each total once.
    for (size_t t = 0; t < r.tallies.size(); ++t)
      for (const Control& c : b.controls)
        if ((c.kind == Control::Field || c.kind == Control::TextBox) &&
            r.index.at(c.text) == r.tallies[t].value) {
          d.feeds.push_back(static_cast<int>(t));
          break;
        }
  }
  return std::unique_ptr<Report>(new Report(std::move(impl)));
}

// ------------------------------------------------------------------ running

bool Report::set(std::string_view name, double value) {
  // A value stays until it is set again, so a detail printed without setting it shows the earlier
  // one. An unknown name or a value of the other kind changes nothing and returns false.
  const auto it = impl_->index.find(name);
  if (it == impl_->index.end() || impl_->slots[it->second].kind != Value::Number) return false;
  impl_->slots[it->second].number = value;
  return true;
}

bool Report::set(std::string_view name, std::string_view text) {
  const auto it = impl_->index.find(name);
  if (it == impl_->index.end() || impl_->slots[it->second].kind != Value::Text) return false;
  impl_->slots[it->second].text.assign(text);
  return true;
}

// Changes the image for bands drawn from now on. A blank or missing file brings back each
// control's stored image.
void Report::logo(std::string_view file) {
  const std::string name = rt::clip(file);
  const bool there = !name.empty() && std::filesystem::exists(name);
  auto change = [&](std::optional<Prepared>& band) {
    if (!band) return;
    for (Item& it : band->items)
      if (it.logo) it.text = there ? name : it.stored;
  };
  change(impl_->page_header);
  change(impl_->page_footer);
  for (PreparedGroup& g : impl_->groups) {
    change(g.header);
    change(g.footer);
  }
  for (auto& entry : impl_->details)
    for (Item& it : entry.second.items)
      if (it.logo) it.text = there ? name : it.stored;
}

bool Report::print(std::string_view detail) {
  const auto it = impl_->details.find(detail);
  if (it == impl_->details.end()) return false;
  // A band outside the groups causes no breaks and leaves last_detail alone, so the group footers
  // still show the last detail printed inside the groups.
  if (it->second.outside) {
    impl_->place(it->second);
    return true;
  }
  impl_->breaks();
  impl_->place(it->second);
  // Saved after the detail is placed, so the next break can print its footers with these values
  // even though set() has changed the slots by then.
  impl_->last_detail = impl_->slots;
  return true;
}

Document Report::finish() {
  Impl& r = *impl_;
  if (r.started) {
    // The footers take the last detail's values, as in breaks(). If only bands outside the groups
    // were printed, last_detail is empty and swapping would leave the page footer without slots to
    // read.
    if (!r.last_detail.empty()) r.slots.swap(r.last_detail);
    r.close_from(0);
    r.end_page();
  }
  return std::move(r.doc);
}

}  // namespace report
