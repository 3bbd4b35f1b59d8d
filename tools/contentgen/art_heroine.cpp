// The heroine's frames (poses from content/sprites/heroine.pose) and her chain.
#include "art.h"
#include "figure.h"

namespace cg {
namespace {

// The game stands every frame with the floor's top row under the picture's
// last row: the soles are cut level one row above that, so the outline
// below them rests on the floor and a tilted toe never sinks into it.
void paintFrame(Canvas& c, const Ctx& ctx, int id) {
  if (const Pose* p = findPose(ctx, "heroine", id)) drawFigure(c, *p, heroineStyle());
  for (int y = c.h() - 2; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x) c.set(x, y, Col{}, 0);
  c.finish(kOutline());
}

// The chain's head: a spiked iron weight, round, centred in 32x32.
void paintChainHead(Canvas& c, const Ctx&) {
  Path spikes;
  spikes.add(starPts(16, 16, 14.5f, 7, 8, 0.2f));
  c.fill(spikes, rgb(200, 204, 220));
  Path ball;
  ball.add(ellipsePts(16, 16, 9, 9));
  c.fill(ball, radial(13, 13, 11, rgb(240, 244, 255), rgb(90, 94, 120)));
  c.finish(kOutline());
}

void paintLink(Canvas& c, const Ctx&) {
  Path ring;
  ring.add(ellipsePts(8, 8, 5.5f, 4));
  ring.addHole(ellipsePts(8, 8, 2.5f, 1.5f));
  c.fill(ring, radial(6, 6, 7, rgb(220, 224, 236), rgb(110, 114, 136)));
  c.finish(kOutline());
}

void paintLinkHighlight(Canvas& c, const Ctx&) {
  // Drawn over the link: a small bright glint only.
  c.fillRect(5, 5, 3, 2, rgb(255, 255, 255));
  c.fillRect(6, 4, 1, 1, rgb(255, 255, 255));
  c.threshold();
}

}  // namespace

void registerHeroine(Registry& r) {
  for (int id : {256, 257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 272, 273, 274, 280, 281, 288, 289, 290, 291,
                 292, 293, 294, 295, 296})
    r.sprites[id] = [id](Canvas& c, const Ctx& ctx) { paintFrame(c, ctx, id); };
  r.sprites[512] = paintChainHead;
  r.sprites[513] = paintLink;
  r.sprites[514] = paintLinkHighlight;
}

}  // namespace cg
