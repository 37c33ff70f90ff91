#include "engine/input/placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/display/container.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// Moved inside `within` (to its top left corner when it is the larger).
Rect keptWithin(Rect r, const Rect& within) {
  r.x = std::max(within.x, std::min(r.x, within.right() - r.width));
  r.y = std::max(within.y, std::min(r.y, within.bottom() - r.height));
  return r;
}

double overlap(const Rect& r, const std::vector<Rect>& avoid) {
  double sum = 0;
  for (const Rect& a : avoid) {
    Rect i = r.intersected(a);
    if (!i.empty()) sum += i.width * i.height;
  }
  return sum;
}

// With `parts` (pieces of a box standing at `home`), what they overlap once
// the box is at r; else what r overlaps.
double overlap(const Rect& r, const std::vector<Rect>& avoid, const std::vector<Rect>& parts, const Rect& home) {
  if (parts.empty()) return overlap(r, avoid);
  double sum = 0;
  for (Rect p : parts) {
    p.x += r.x - home.x;
    p.y += r.y - home.y;
    sum += overlap(p, avoid);
  }
  return sum;
}

Rect firstClear(const std::vector<Rect>& candidates, const std::vector<Rect>& avoid, const Rect& within,
                const std::vector<Rect>& parts, const Rect& home) {
  Rect best{};
  double least = std::numeric_limits<double>::infinity();
  for (const Rect& c : candidates) {
    Rect r = keptWithin(c, within);
    double o = overlap(r, avoid, parts, home);
    if (o <= 0) return r;
    if (o < least) {
      least = o;
      best = r;
    }
  }
  return best;
}

}  // namespace

Rect firstClear(const std::vector<Rect>& candidates, const std::vector<Rect>& avoid, const Rect& within) {
  return firstClear(candidates, avoid, within, {}, {});
}

Rect placeClear(const Rect& preferred, const std::vector<Rect>& avoid, const Rect& within,
                const std::vector<Rect>& parts) {
  // A nearest clear place, if any, touches an obstacle or the edge on each
  // axis it was moved along: those edges, and staying put, are the places
  // worth trying.
  std::vector<double> xs{preferred.x, within.x, within.right() - preferred.width};
  std::vector<double> ys{preferred.y, within.y, within.bottom() - preferred.height};
  for (const Rect& a : avoid) {
    xs.insert(xs.end(), {a.x - preferred.width, a.right()});
    ys.insert(ys.end(), {a.y - preferred.height, a.bottom()});
    // Each part just clear of the obstacle, on either side.
    for (const Rect& p : parts) {
      xs.insert(xs.end(), {a.x - (p.right() - preferred.x), a.right() - (p.x - preferred.x)});
      ys.insert(ys.end(), {a.y - (p.bottom() - preferred.y), a.bottom() - (p.y - preferred.y)});
    }
  }
  // Kept within, each coordinate once: a screen full of controls shares
  // most of its edges, and every pair is a candidate.
  // (as keptWithin moves a box)
  auto settle = [](std::vector<double>& v, double low, double high) {
    for (double& c : v) c = std::max(low, std::min(c, high));
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
  };
  settle(xs, within.x, within.right() - preferred.width);
  settle(ys, within.y, within.bottom() - preferred.height);
  struct Candidate {
    double distance;  // squared: the order is the same
    Rect at;
  };
  std::vector<Candidate> candidates;
  candidates.reserve(xs.size() * ys.size());
  for (double x : xs)
    for (double y : ys) {
      const double dx = x - preferred.x, dy = y - preferred.y;
      candidates.push_back({dx * dx + dy * dy, {x, y, preferred.width, preferred.height}});
    }
  // Ties go to the higher, then the further left: the same answer every time.
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x;
  });
  std::vector<Rect> ordered;
  ordered.reserve(candidates.size());
  for (const Candidate& c : candidates) ordered.push_back(c.at);
  return firstClear(ordered, avoid, within, parts, preferred);
}

Rect placeBeside(const Rect& box, const Rect& size, const Rect& within) {
  // Each side's free band of the screen, in order of preference.
  const Rect sides[] = {{within.x, box.bottom(), within.width, within.bottom() - box.bottom()},
                        {within.x, within.y, within.width, box.y - within.y},
                        {box.right(), within.y, within.right() - box.right(), within.height},
                        {within.x, within.y, box.x - within.x, within.height}};
  const Rect* best = nullptr;
  double bestScale = -1;
  for (const Rect& side : sides) {
    if (side.empty() || size.empty()) continue;
    double scale = std::min({1.0, side.width / size.width, side.height / size.height});
    if (scale > bestScale) {
      bestScale = scale;
      best = &side;
    }
    if (scale >= 1) break;
  }
  if (!best) return keptWithin(size, within);
  const double w = size.width * bestScale, h = size.height * bestScale;
  // Centred on the box along the side, kept within the band.
  return keptWithin({box.x + (box.width - w) / 2, box.y + (box.height - h) / 2, w, h}, *best);
}

void moveOnScreen(Node& node, double dx, double dy) {
  const Point at = node.parent() ? node.parent()->localToGlobal({node.x, node.y}) : Point{node.x, node.y};
  const Point to{at.x + dx, at.y + dy};
  const Point local = node.parent() ? node.parent()->globalToLocal(to) : to;
  node.x = local.x;
  node.y = local.y;
}

std::vector<Rect> tappableBounds(const Node& root) {
  std::vector<Rect> out;
  auto add = [&](const Node& n) {
    if (!n.reallyVisible() || !n.mouseEnabled) return;
    if (!n.hasEventListener(kClick) && !n.hasEventListener(kMouseDown)) return;
    if (auto b = n.boundsIn(nullptr); b && !b->empty()) out.push_back(*b);
  };
  add(root);
  if (auto* c = dynamic_cast<const Container*>(&root)) c->forEachDescendant([&](const NodePtr& n) { add(*n); });
  return out;
}

}  // namespace engine
