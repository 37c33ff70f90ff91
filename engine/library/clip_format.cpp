/*
 * Turns the YAML text of one clip into a timeline definition, with a list of problems and of the
 * symbols it uses. Labels, children and commands are first gathered in temporary entries that keep
 * their YAML nodes, so that later checks can still point at the source. Once the clip's length is
 * known, entries that do not fit are trimmed, masks are paired, and the remaining children become
 * tracks with a factory for their nodes. Most bad values are reported and skipped, so one pass can
 * show several mistakes. The order matters: labels before commands, trimming before masks, masks
 * before tracks.
 */
#include "engine/library/clip_format.h"

#include <algorithm>
#include <optional>

#include "engine/display/shape.h"
#include "engine/display/text_field.h"
#include "engine/library/yaml_reader.h"

namespace engine {

namespace {

// The transform properties shared by a child's static values and its keys.
// Returns false when the key is none of them.
bool readProp(const Reader& r, const std::string& k, const YAML::Node& v, KeyProps& p,
              std::optional<double>& scale) {
  // A recognised key returns true even when its value is unreadable, so the caller does not report
  // it as unknown too. The scale is handed back apart because scaleX or scaleY may come before or
  // after it in the map.
  if (k == "x") p.x = r.number(v, k);
  else if (k == "y") p.y = r.number(v, k);
  else if (k == "scale") scale = r.number(v, k);
  else if (k == "scaleX") p.scaleX = r.number(v, k);
  else if (k == "scaleY") p.scaleY = r.number(v, k);
  else if (k == "rotation") p.rotation = r.number(v, k);
  else if (k == "alpha") p.alpha = r.fraction(v, k);
  else if (k == "visible") p.visible = r.flag(v, k);
  else return false;
  return true;
}

struct NumberProp {
  // A pointer to member lets one loop treat all the numeric properties alike; visible is a flag
  // and is handled beside the loop.
  std::optional<double> KeyProps::*prop;
  double neutral;  // a new node's value
};
constexpr NumberProp kNumberProps[] = {{&KeyProps::x, 0},      {&KeyProps::y, 0},        {&KeyProps::scaleX, 1},
                                       {&KeyProps::scaleY, 1}, {&KeyProps::rotation, 0}, {&KeyProps::alpha, 1}};

// Values already in p win, and a property unset on both sides stays unset.
void fillUnset(KeyProps& p, const KeyProps& from) {
  for (auto& n : kNumberProps)
    if (!(p.*n.prop)) p.*n.prop = from.*n.prop;
  if (!p.visible) p.visible = from.visible;
}

// A property that only later keys set starts from a new node's value, so
// that it eases from there rather than jumping at its first key.
void startFromNeutral(std::vector<Keyframe>& keys) {
  // Needs at least one key, in frame order. With keys 1: {x: 5} and 10: {alpha: 0}, the first
  // gains alpha 1, so alpha goes from 1 to 0; a property that no key sets stays unset.
  KeyProps& first = keys.front().props;
  for (size_t i = 1; i < keys.size(); ++i) {
    const KeyProps& k = keys[i].props;
    for (auto& n : kNumberProps)
      if (k.*n.prop && !(first.*n.prop)) first.*n.prop = n.neutral;
    if (k.visible && !first.visible) first.visible = true;
  }
}

void applyScale(KeyProps& p, const std::optional<double>& scale) {
  // An explicit axis wins whatever the order in the file: scale 2 with scaleX 3 gives 3 across and
  // 2 down. This holds only if the whole map was read before the call.
  if (!scale) return;
  if (!p.scaleX) p.scaleX = scale;
  if (!p.scaleY) p.scaleY = scale;
}

// readKeys uses the index of the matched word to look the name up here again, so the accepted
// words and the names passed to easeByName are one list.
constexpr std::initializer_list<const char*> kEaseNames = {"linear", "quadOut", "quadInOut", "strongOut",
                                                            "elasticOut"};

// The node stays with the key so that fitToFrames can report it at its place in the YAML.
struct KeyAt {
  Keyframe key;
  YAML::Node at;
};

std::vector<KeyAt> readKeys(const Reader& r, const YAML::Node& keys) {
  std::vector<KeyAt> out;
  if (!keys.IsMap()) {
    r.fault(keys, "keys: expected a map of frame: {properties}, got " + shown(keys));
    return out;
  }
  for (auto kv : keys) {
    // An unreadable frame, or properties that are not a map, drops this key alone.
    auto f = r.frame(kv.first, "keys");
    if (!f) continue;
    Reader kr = r.at("keys: " + std::to_string(*f));
    if (!kr.isMap(kv.second, "properties")) continue;
    Keyframe key{*f, {}, std::nullopt};
    std::optional<double> scale;
    for (auto pv : kv.second) {
      const std::string k = pv.first.Scalar();
      if (readProp(kr, k, pv.second, key.props, scale)) continue;
      if (k != "ease") {
        kr.unknown(pv.first);
      } else if (auto e = kr.word(pv.second, k, kEaseNames)) {
        key.tween = easeByName(*(kEaseNames.begin() + *e));
      }
    }
    applyScale(key.props, scale);
    out.push_back({key, kv.first});
  }
  // The map may list frames in any order, while makeTrack takes the front key as the earliest when
  // it fills in static and neutral values.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.key.frame < b.key.frame; });
  return out;
}

FilterList readFilters(const Reader& r, const YAML::Node& v) {
  FilterList out;
  if (!v.IsSequence()) {
    r.fault(v, "filters: expected a list of glow: or blur: entries, got " + shown(v));
    return out;
  }
  for (size_t i = 0; i < v.size(); ++i) {
    const YAML::Node& entry = v[i];
    Reader fr = r.at("filters[" + std::to_string(i) + "]");
    // The single key names the kind of filter, so two filters need two list items; their order is
    // kept.
    if (!entry.IsMap() || entry.size() != 1) {
      fr.fault(entry, "expected glow: {...} or blur: {...}");
      continue;
    }
    auto kv = *entry.begin();
    const std::string kind = kv.first.Scalar();
    const YAML::Node& opts = kv.second;
    if (kind != "glow" && kind != "blur") {
      fr.unknown(kv.first);
      continue;
    }
    // A bare glow: has a null value and gives the filter with its defaults. Any other value that
    // is not a map drops the filter.
    if (!opts.IsNull() && !fr.isMap(opts, kind)) continue;
    GlowFilter glow;
    BlurFilter blur;
    // Both kinds have these three fields, so the references pick the right object once and the
    // option loop serves both.
    double& bx = kind == "glow" ? glow.blurX : blur.blurX;
    double& by = kind == "glow" ? glow.blurY : blur.blurY;
    int& quality = kind == "glow" ? glow.quality : blur.quality;
    if (opts.IsMap()) {
      for (auto ov : opts) {
        const std::string k = ov.first.Scalar();
        const YAML::Node& o = ov.second;
        if (k == "blur") {
          // Options apply in file order: blur: 4 and then blurX: 8 gives 8 by 4, while the reverse
          // order gives 4 by 4.
          if (auto d = fr.number(o, k, 0)) bx = by = *d;
        } else if (k == "blurX") {
          bx = fr.number(o, k, 0).value_or(bx);
        } else if (k == "blurY") {
          by = fr.number(o, k, 0).value_or(by);
        } else if (k == "quality") {
          quality = fr.integer(o, k, 1).value_or(quality);
        } else if (kind == "glow" && k == "color") {
          glow.color = fr.color(o, k).value_or(glow.color);
        } else if (kind == "glow" && k == "alpha") {
          glow.alpha = fr.fraction(o, k).value_or(glow.alpha);
        } else if (kind == "glow" && k == "strength") {
          glow.strength = fr.number(o, k, 0).value_or(glow.strength);
        } else if (kind == "glow" && k == "inner") {
          glow.inner = fr.flag(o, k).value_or(glow.inner);
        } else if (kind == "glow" && k == "knockout") {
          glow.knockout = fr.flag(o, k).value_or(glow.knockout);
        } else {
          // Options that belong to glow end up here on a blur, because their tests include the
          // kind.
          fr.unknown(ov.first);
        }
      }
    }
    if (kind == "glow") out.push_back(glow);
    else out.push_back(blur);
  }
  return out;
}

struct TextSetup {
  std::string text;
  TextFormat format;
  // Fills in for whatever the child's box leaves out: box: {width: 200} gives 0, 0, 200, 30.
  Rect box{0, 0, 100, 30};
  AutoSize autoSize = AutoSize::None;
  bool multiline = false, wordWrap = false;

  // Changes nothing in the setup, so one setup can serve many clip instances, each with a field of
  // its own.
  NodePtr build() const {
    auto field = std::make_shared<TextField>(text, format, box);
    // Before the size: wrapping decides how the text measures.
    field->multiline = multiline;
    field->wordWrap = wordWrap;
    if (autoSize != AutoSize::None) field->setAutoSize(autoSize);
    return field;
  }
};

void readFormat(const Reader& r, const YAML::Node& v, TextFormat& f) {
  // Options fall back to what f already holds, so a missing or unreadable one leaves that part of
  // the format as it was.
  if (!r.isMap(v, "format")) return;
  Reader fr = r.at("format");
  for (auto kv : v) {
    const std::string k = kv.first.Scalar();
    const YAML::Node& o = kv.second;
    if (k == "font") f.font = fr.name(o, k).value_or(f.font);
    else if (k == "size") f.size = fr.number(o, k, 1).value_or(f.size);
    else if (k == "color") f.color = fr.color(o, k).value_or(f.color);
    else if (k == "bold") f.bold = fr.flag(o, k).value_or(f.bold);
    else if (k == "leading") f.leading = fr.number(o, k).value_or(f.leading);
    else if (k == "outline") f.outline = fr.number(o, k, 0).value_or(f.outline);
    else if (k == "outlineColor") f.outlineColor = fr.color(o, k).value_or(f.outlineColor);
    else if (k == "align") {
      // The position in the list is cast to the enum, so the words must keep the order of Align's
      // values.
      if (auto a = fr.word(o, k, {"left", "center", "right"})) f.align = Align(*a);
    } else fr.unknown(kv.first);
  }
}

// x, y, width and height of a box or rectangle; other keys go to `more`.
void readRect(const Reader& r, const YAML::Node& v, Rect& rect,
              const std::function<bool(const std::string&, const YAML::Node&)>& more = {}) {
  // Missing or unreadable numbers keep what the caller put in rect. The callback returns true for
  // a key it took; on false, or without a callback, the key is reported as unknown.
  for (auto kv : v) {
    const std::string k = kv.first.Scalar();
    const YAML::Node& o = kv.second;
    if (k == "x") rect.x = r.number(o, k).value_or(rect.x);
    else if (k == "y") rect.y = r.number(o, k).value_or(rect.y);
    else if (k == "width") rect.width = r.number(o, k, 0).value_or(rect.width);
    else if (k == "height") rect.height = r.number(o, k, 0).value_or(rect.height);
    else if (!more || !more(k, o)) r.unknown(kv.first);
  }
}

std::function<NodePtr()> readShape(const Reader& r, const YAML::Node& v) {
  Reader sr = r.at("rect");
  Rect rect;
  uint32_t color = 0x000000;
  double alpha = 1, radius = 0;
  readRect(sr, v, rect, [&](const std::string& k, const YAML::Node& o) {
    if (k == "color") color = sr.color(o, k).value_or(color);
    else if (k == "alpha") alpha = sr.fraction(o, k).value_or(alpha);
    else if (k == "radius") radius = sr.number(o, k, 0).value_or(radius);
    else return false;
    return true;
  });
  // The empty function returned here makes readChild drop the child. A rectangle without a width
  // or height also ends up here.
  if (rect.empty()) {
    sr.fault(v, "needs a width and a height above 0");
    return nullptr;
  }
  // Captured by value, since the factory outlives this call; each run makes a separate Shape.
  return [=] { return std::make_shared<Shape>(rect, color, alpha, radius); };
}

// Masks link two children of one clip instance, and the timeline's
// factories do not know which instance they build for. A clip builds a
// child when it enters the child's frames, and a mask lives on exactly the
// frames of the child it masks, so both are built in the same pass, one
// after the other: the first one built waits here for the second.
struct MaskPairs {
  // Weak, so that waiting here keeps no node alive.
  struct Pair {
    std::weak_ptr<Node> mask, target;
  };
  // Extras refers to pairs by index, as the vector may move its elements while linkMasks adds to
  // it.
  std::vector<Pair> pairs;
};

// What a child gets once it is built, besides its transform.
struct Extras {
  std::optional<bool> mouseEnabled, mouseChildren;
  FilterList filters;
  std::shared_ptr<MaskPairs> masks;
  // A child has at most one mask but may itself mask several others, hence one index here and a
  // list below.
  std::optional<size_t> maskedBy;  // the pair where this child is masked
  std::vector<size_t> masking;     // the pairs where this child is the mask

  void apply(const NodePtr& n) const {
    if (mouseEnabled) n->mouseEnabled = *mouseEnabled;
    if (mouseChildren) n->mouseChildren = *mouseChildren;
    if (!filters.empty()) n->filters = filters;
    // The first of the two to be built finds no partner and leaves itself in the pair; the second
    // makes the link. Pairs are not cleared: when the next instance builds in the same order, its
    // first node overwrites the old entry before the second looks there.
    if (maskedBy) {
      auto& p = masks->pairs[*maskedBy];
      if (auto m = p.mask.lock()) n->setMask(m);
      else p.target = n;
    }
    for (size_t i : masking) {
      auto& p = masks->pairs[i];
      if (auto t = p.target.lock()) t->setMask(n);
      else p.mask = n;
    }
  }
};

// A child as read, before the clip's length is known. fitToFrames and linkMasks check its span,
// keys and mask name later, and makeTrack turns what is left into a Track.
struct ChildEntry {
  YAML::Node at;
  std::string where;
  std::string name;
  std::function<NodePtr()> build;
  int first = 1;
  // Unset means up to the clip's last frame, whatever that turns out to be.
  std::optional<int> last;
  YAML::Node lastAt;
  KeyProps statics;
  std::vector<KeyAt> keys;
  Extras extras;
  std::string mask;
  YAML::Node maskAt;
};

// Returns nothing when the child cannot be built or its span is impossible; a fault in a single
// property costs only that property. The kind is settled first, then one loop reads the remaining
// keys.
std::optional<ChildEntry> readChild(const Reader& top, const YAML::Node& c, size_t index,
                                   const std::string& self,
                                   const std::function<NodePtr(const std::string&)>& makeSymbol,
                                   std::vector<ClipParse::Use>& uses) {
  ChildEntry child;
  child.at = c;
  child.where = "children[" + std::to_string(index) + "]";
  if (!c.IsMap()) {
    top.fault(c, child.where + ": expected a map, got " + shown(c));
    return std::nullopt;
  }
  // Read ahead of the rest so that later messages can carry the name, as in children[2] "door".
  if (const YAML::Node& n = c["name"]; n.IsDefined()) {
    if (auto s = top.at(child.where).name(n, "name")) child.name = *s;
  }
  if (!child.name.empty()) child.where += " \"" + child.name + "\"";
  Reader r = top.at(child.where);

  const YAML::Node symbol = c["symbol"], text = c["text"], rect = c["rect"];
  // Each test adds 0 or 1, so a child with no kind and a child with two both fail below.
  int kinds = symbol.IsDefined() + text.IsDefined() + rect.IsDefined();
  if (kinds != 1) {
    r.fault(c, "needs exactly one of symbol, text or rect");
    return std::nullopt;
  }
  TextSetup setup;
  if (symbol.IsDefined()) {
    auto s = r.name(symbol, "symbol");
    if (!s) return std::nullopt;
    // Such a clip would nest without end. Only the clip's own name is compared here.
    if (*s == self) {
      r.fault(symbol, "symbol: a clip cannot hold itself");
      return std::nullopt;
    }
    // Recorded as soon as the name is known, so the use stays listed even if the child is dropped
    // further on.
    uses.push_back({*s, top.faults.locate(symbol, child.where)});
    child.build = [makeSymbol, s = *s] { return makeSymbol(s); };
  } else if (rect.IsDefined()) {
    if (!r.isMap(rect, "rect")) return std::nullopt;
    child.build = readShape(r, rect);
    if (!child.build) return std::nullopt;
  } else if (text.IsScalar()) {
    setup.text = text.Scalar();
  } else if (!text.IsNull()) {  // `text:` alone is an empty field for code to fill
    r.fault(text, "text: expected the text, got " + shown(text));
    return std::nullopt;
  }

  std::optional<double> scale;
  // Keys come in any order, so values that depend on each other (scale and its axes, the text
  // settings, first and last) are combined only after the loop.
  for (auto kv : c) {
    const std::string k = kv.first.Scalar();
    const YAML::Node& v = kv.second;
    if (k == "name" || k == "symbol" || k == "text" || k == "rect") continue;  // read above
    if (readProp(r, k, v, child.statics, scale)) continue;
    bool forText = k == "box" || k == "format" || k == "autoSize" || k == "multiline" || k == "wordWrap";
    // Tested before the branches for these keys, so those run for text children alone and the
    // message says why the key is refused.
    if (forText && !text.IsDefined()) {
      r.fault(kv.first, k + ": only text children have it");
    } else if (k == "first") {
      child.first = r.frame(v, k).value_or(child.first);
    } else if (k == "last") {
      // An unreadable value leaves last unset, as if it had not been given.
      child.last = r.frame(v, k);
      child.lastAt = v;
    } else if (k == "keys") {
      child.keys = readKeys(r, v);
    } else if (k == "mouseEnabled") {
      child.extras.mouseEnabled = r.flag(v, k);
    } else if (k == "mouseChildren") {
      child.extras.mouseChildren = r.flag(v, k);
    } else if (k == "filters") {
      child.extras.filters = readFilters(r, v);
    } else if (k == "mask") {
      if (auto m = r.name(v, k)) child.mask = *m, child.maskAt = v;
    } else if (k == "box") {
      if (r.isMap(v, k)) readRect(r.at("box"), v, setup.box);
    } else if (k == "format") {
      readFormat(r, v, setup.format);
    } else if (k == "autoSize") {
      // Cast by position, so the words must follow the order of AutoSize's values.
      if (auto a = r.word(v, k, {"none", "left", "center", "right"})) setup.autoSize = AutoSize(*a);
    } else if (k == "multiline") {
      setup.multiline = r.flag(v, k).value_or(false);
    } else if (k == "wordWrap") {
      setup.wordWrap = r.flag(v, k).value_or(false);
    } else {
      r.unknown(kv.first);
    }
  }
  applyScale(child.statics, scale);
  // The lambda copies setup, so it must wait until the loop has read the box, the format and the
  // wrapping.
  if (text.IsDefined()) child.build = [setup] { return setup.build(); };
  // Equal values pass: the child then lives on a single frame.
  if (child.last && *child.last < child.first) {
    r.fault(child.lastAt, "last: " + std::to_string(*child.last) + " comes before first (" +
                             std::to_string(child.first) + ")");
    return std::nullopt;
  }
  return child;
}

// Gotos are checked against def.labels, which must be filled before the call.
std::optional<FrameCommand> readCommand(const Reader& r, const YAML::Node& v, const TimelineDef& def) {
  if (v.IsScalar() && v.Scalar() == "stop") return FrameCommand{FrameCommand::Stop};
  if (v.IsScalar() && v.Scalar() == "play") return FrameCommand{FrameCommand::Play};
  if (v.IsMap() && v.size() == 1) {
    auto kv = *v.begin();
    const std::string k = kv.first.Scalar();
    if (k == "goto" || k == "gotoAndPlay") {
      FrameCommand c{k == "goto" ? FrameCommand::GotoAndStop : FrameCommand::GotoAndPlay};
      const YAML::Node& target = kv.second;
      // A number is tried before a label, so goto: 5 means frame 5 even if a label is called 5.
      // goto: 0 is reported, sets neither frame nor label, and so returns nothing.
      if (auto f = toInteger(target)) {
        if (*f >= 1) c.frame = *f;
        else r.fault(target, k + ": " + shown(target) + " is not a frame number (frames count from 1)");
      } else if (auto label = r.name(target, k)) {
        if (def.labels.count(*label)) c.label = *label;
        else r.fault(target, k + ": no label \"" + *label + "\"");
      }
      if (c.frame || !c.label.empty()) return c;
      return std::nullopt;
    }
  }
  r.fault(v, "expected stop, play, {goto: label-or-frame} or {gotoAndPlay: label-or-frame}, got " + shown(v));
  return std::nullopt;
}

struct CommandAt {
  int frame;
  FrameCommand command;
  YAML::Node at;
};

struct LabelAt {
  std::string name;
  int frame;
  YAML::Node at;
};

std::vector<CommandAt> readCommands(const Reader& r, const YAML::Node& v, const TimelineDef& def) {
  std::vector<CommandAt> out;
  if (!r.isMap(v, "commands")) return out;
  for (auto kv : v) {
    auto f = r.at("commands").frame(kv.first, "frame");
    if (!f) continue;
    Reader cr = r.at("commands: " + std::to_string(*f));
    // A frame holds one command or a list of them. A list becomes one entry per command, in order,
    // and a bad one is dropped without its neighbours.
    if (kv.second.IsSequence()) {
      for (const auto& one : kv.second)
        if (auto c = readCommand(cr, one, def)) out.push_back({*f, *c, one});
    } else if (auto c = readCommand(cr, kv.second, def)) {
      out.push_back({*f, *c, kv.second});
    }
  }
  return out;
}

// Drops, with a message, what lies past the clip's last frame or outside a
// child's own frames.
void fitToFrames(const Reader& r, int total, std::vector<LabelAt>& labels, std::vector<CommandAt>& commands,
                 std::vector<ChildEntry>& children) {
  auto past = [&](int f) {
    return "frame " + std::to_string(f) + " is past the clip's last frame (" + std::to_string(total) + ")";
  };
  std::erase_if(labels, [&](const LabelAt& l) {
    if (l.frame <= total) return false;
    r.at("labels").fault(l.at, l.name + ": " + past(l.frame));
    return true;
  });
  std::erase_if(commands, [&](const CommandAt& c) {
    if (c.frame <= total && c.command.frame <= total) return false;
    // The larger of the two is certain to be past the end: with 20 frames, a command on frame 5
    // that goes to 30 is reported as frame 30.
    r.at("commands").fault(c.at, past(std::max(c.frame, c.command.frame)));
    return true;
  });
  std::erase_if(children, [&](ChildEntry& c) {
    Reader cr = r.at(c.where);
    if (c.first > total) {
      cr.fault(c.at, "first: " + past(c.first));
      return true;
    }
    // A span that is too long is reported but shortened, and the child is kept: with 10 frames, 3
    // to 15 becomes 3 to 10. The new end applies to the keys below, so a key on frame 12 goes as
    // well.
    if (c.last && *c.last > total) {
      cr.fault(c.lastAt, "last: " + past(*c.last));
      c.last = total;
    }
    int last = c.last.value_or(total);
    std::erase_if(c.keys, [&](const KeyAt& k) {
      if (k.key.frame >= c.first && k.key.frame <= last) return false;
      cr.fault(k.at, "keys: frame " + std::to_string(k.key.frame) + " lies outside the child's frames " +
                         std::to_string(c.first) + " to " + std::to_string(last));
      return true;
    });
    return false;
  });
}

void linkMasks(const Reader& r, int total, std::vector<ChildEntry>& children) {
  // Spans must be final by now, and makeTrack must not have run yet, as it copies the extras into
  // the factories. Those copies share this one object and keep it alive.
  auto masks = std::make_shared<MaskPairs>();
  for (auto& c : children) {
    if (c.mask.empty()) continue;
    auto named = [&](const ChildEntry& o) { return &o != &c && o.name == c.mask; };
    auto sameFrames = [&](const ChildEntry& o) {
      // An open end counts as the clip's last frame: in a clip of 20 frames, a child without last
      // matches a mask with last: 20.
      return named(o) && o.first == c.first && o.last.value_or(total) == c.last.value_or(total);
    };
    // Several children may share a name, so the search wants the right frames as well; the looser
    // test after it only chooses the message.
    auto it = std::find_if(children.begin(), children.end(), sameFrames);
    if (it != children.end()) {
      c.extras.masks = it->extras.masks = masks;
      // The size before the pair is added is the index the pair will get.
      c.extras.maskedBy = masks->pairs.size();
      it->extras.masking.push_back(masks->pairs.size());
      masks->pairs.emplace_back();
    } else if (std::any_of(children.begin(), children.end(), named)) {
      r.at(c.where).fault(c.maskAt, "mask: \"" + c.mask + "\" must live on the same frames as this child");
    } else {
      r.at(c.where).fault(c.maskAt, "mask: no other child is named \"" + c.mask + "\"");
    }
  }
}

Track makeTrack(const ChildEntry& c) {
  Track t;
  t.name = c.name;
  t.first = c.first;
  // 0 passes on that no last frame was given.
  t.last = c.last.value_or(0);
  for (auto& k : c.keys) t.keys.push_back(k.key);
  // Static values hold over the whole span; with keys, they fill in what
  // the first key leaves out.
  if (t.keys.empty()) t.keys.push_back({c.first, {}, std::nullopt});
  // Must come before the neutral values, which would otherwise take the place of the static ones:
  // with a static alpha of 0.5 and a later key with alpha 1, the first key gets 0.5 and not 1.
  fillUnset(t.keys.front().props, c.statics);
  startFromNeutral(t.keys);
  // The factory holds its own copies because the ChildEntry is gone once parsing returns. A null
  // node is passed on without its extras.
  t.make = [build = c.build, extras = c.extras]() -> NodePtr {
    NodePtr n = build();
    if (n) extras.apply(n);
    return n;
  };
  return t;
}

}  // namespace

// The returned def is set even when the text is not YAML or not a map; it then has no tracks, and
// the problems say why.
ClipParse parseClip(const std::string& symbol, const std::string& yaml,
                    std::function<NodePtr(const std::string&)> makeSymbol) {
  ClipParse out;
  out.def = std::make_shared<TimelineDef>();
  TimelineDef& def = *out.def;
  def.symbol = symbol;
  Faults faults(symbol, out.problems);
  Reader r{faults, ""};

  YAML::Node root;
  try {
    root = YAML::Load(yaml);
  } catch (const YAML::Exception& e) {
    std::string line = e.mark.line >= 0 ? " (line " + std::to_string(e.mark.line + 1) + ")" : "";
    out.problems.push_back(symbol + line + ": not valid YAML: " + e.msg);
    return out;
  }
  if (!root.IsMap()) {
    r.fault(root, "expected a map of frames, labels, commands and children, got " + shown(root));
    return out;
  }

  std::optional<int> frames;
  std::vector<LabelAt> labels;
  std::vector<ChildEntry> children;
  // The commands key is passed over in this loop without a complaint, since labels may come after
  // it in the file.
  for (auto kv : root) {
    const std::string k = kv.first.Scalar();
    const YAML::Node& v = kv.second;
    if (k == "frames") {
      frames = r.frame(v, k);
    } else if (k == "labels") {
      if (!r.isMap(v, k)) continue;
      for (auto lv : v) {
        auto name = r.at("labels").name(lv.first, "label");
        auto f = r.at("labels").frame(lv.second, name.value_or(""));
        // Name and frame are both read before this test, so faults in the two are reported
        // together.
        if (name && f) labels.push_back({*name, *f, lv.second});
      }
    } else if (k == "children") {
      if (!v.IsSequence()) {
        r.fault(v, "children: expected a list, got " + shown(v));
        continue;
      }
      for (size_t i = 0; i < v.size(); ++i)
        if (auto c = readChild(r, v[i], i, symbol, makeSymbol, out.uses)) children.push_back(std::move(*c));
    } else if (k == "class") {
      if (auto name = r.name(v, k)) def.behaviour = *name;
    } else if (k == "params") {
      if (!r.isMap(v, k)) continue;
      for (auto pv : v) {
        const std::string name = pv.first.Scalar();
        // Stored as written, without conversion: 007 stays 007.
        if (pv.second.IsScalar()) def.params[name] = pv.second.Scalar();
        else r.at("params").fault(pv.second, name + ": expected one value, got " + shown(pv.second));
      }
    } else if (k != "commands") {
      r.unknown(kv.first);
    }
  }
  for (auto& l : labels) def.labels[l.name] = l.frame;
  // After the labels, which gotos name.
  std::vector<CommandAt> commands;
  if (const YAML::Node& v = root["commands"]; v.IsDefined()) commands = readCommands(r, v, def);

  // Without `frames`, the clip ends on the last frame it uses.
  int used = 1;
  for (auto& l : labels) used = std::max(used, l.frame);
  // The target of a numeric goto counts as used, so goto: 30 makes a clip of 30 frames even if its
  // children end on 12.
  for (auto& c : commands) used = std::max({used, c.frame, c.command.frame});
  for (auto& c : children) {
    used = std::max({used, c.first, c.last.value_or(0)});
    for (auto& k : c.keys) used = std::max(used, k.key.frame);
  }
  // With the length worked out from use, nothing lies past the end, but keys outside their child's
  // span are still dropped: last: 10 with a key on 12 gives 12 frames and loses that key.
  def.totalFrames = frames.value_or(used);
  fitToFrames(r, def.totalFrames, labels, commands, children);

  // fitToFrames trims the lists and not def, so the map starts over from the labels that are left.
  def.labels.clear();
  for (auto& l : labels) def.labels[l.name] = l.frame;
  for (auto& c : commands) def.commands.emplace(c.frame, c.command);
  linkMasks(r, def.totalFrames, children);
  // Tracks follow the order of the children in the file.
  for (auto& c : children) def.tracks.push_back(makeTrack(c));
  def.resolveKeys();
  return out;
}

}  // namespace engine
