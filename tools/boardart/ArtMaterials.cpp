/*
 * Computes surface colours from noise, point by point, with no state between points.
 * ReadArtMaterial checks a section's values, At picks the function for the kind, and
 * ArtPaintMaterial calls At for each canvas pixel. The same material and point give the same
 * colour, so separate pictures of one plane match.
 */
#include "tools/boardart/ArtMaterials.h"

#include "tools/boardart/ArtCanvas.h"

#include <algorithm>
#include <cmath>

std::vector<std::string> ArtMaterialKeys()
{
    return {"kind", "colours", "grain", "turbulence", "seed"};
}

namespace
{
uint32_t Tone(const CArtMaterial& m, size_t i)
{
    // With two colours the third tone falls back to the second, the contrast. The list must not be
    // empty, or size() - 1 wraps round.
    return m.colours[std::min(i, m.colours.size() - 1)];
}

uint32_t Wood(const CArtMaterial& m, double u, double v)
{
    // Growth rings seen from the side run along v, bent slowly; each ring darkens towards its
    // late wood, and fine fibres streak the whole.
    const double bend =
        m.turbulence * m.grain * 3 * (ArtFractalNoise(u / 260, v / 700, 3, m.seed) - 0.5) +
        m.grain * 0.6 * (ArtFractalNoise(u / 30, v / 160, 2, m.seed + 5) - 0.5);
    // Position counted in rings, grain units wide. With grain 10 and turbulence 1 the first bend
    // term reaches 15 units, or 1.5 rings; the second, up to 0.3 of a ring, does not depend on
    // turbulence.
    const double ring = (u + bend) / m.grain;
    const double phase = ring - std::floor(ring);
    // The power keeps most of a ring light and darkens its end: phase 0.5 gives 0.09, phase 0.9
    // gives 0.69.
    const double band = std::pow(phase, 3.5);
    const double fibre = ArtFractalNoise(u * 0.7, v * 0.03, 2, m.seed + 7);
    const double patch = ArtFractalNoise(u / 140, v / 220, 2, m.seed + 13);
    const uint32_t base = ArtMix(Tone(m, 0), Tone(m, 2), patch);
    return ArtOpaque(ArtMix(base, Tone(m, 1), 0.6 * band + 0.45 * (fibre - 0.35)));
}

uint32_t Brushed(const CArtMaterial& m, double u, double v)
{
    // The noise changes far more slowly along u than along v, which draws it out into streaks
    // along u.
    const double streak = ArtFractalNoise(u * 0.012, v * 0.9, 3, m.seed);
    // The sheen repeats each 20 grains of u * 0.35 + v: with grain 10, 200 units along v.
    const double sheen = 0.5 + 0.5 * std::cos((u * 0.35 + v) / (m.grain * 20) * 2 * M_PI);
    const uint32_t base = ArtMix(Tone(m, 0), Tone(m, 2), sheen);
    return ArtOpaque(ArtShade(base, 0.9 + 0.2 * streak * m.turbulence));
}

uint32_t Marble(const CArtMaterial& m, double u, double v)
{
    // Veins run on a slant and wander a little; a fainter second set crosses them.
    const double scale = m.grain * 8;
    const double wander = ArtFractalNoise(u / scale, v / scale, 4, m.seed + 3) - 0.5;
    const double along = u * 0.57 + v * 0.82 + m.turbulence * scale * 1.6 * wander;
    // A vein lies where the sine crosses zero, about 22 grains apart (7 * pi). The high power
    // keeps it thin: at |sin| = 0.1 only 0.9^28 = 0.05 is left.
    const double main = std::pow(1 - std::fabs(std::sin(along / (m.grain * 7))), 28);
    const double faint =
        std::pow(1 - std::fabs(std::sin((u * 0.9 - v * 0.43) / (m.grain * 3) + 9 * wander)), 14);
    const double cloud = ArtFractalNoise(u / (m.grain * 5), v / (m.grain * 5), 4, m.seed);
    const uint32_t base = ArtMix(Tone(m, 0), Tone(m, 2), cloud);
    return ArtOpaque(ArtMix(base, Tone(m, 1), std::min(1.0, 0.7 * main + 0.22 * faint)));
}

uint32_t Felt(const CArtMaterial& m, double u, double v)
{
    const double fine = ArtNoise(u * 0.8, v * 0.8, m.seed);
    const double cloud = ArtFractalNoise(u / (m.grain * 10), v / (m.grain * 10), 4, m.seed + 1);
    // Turbulence scales the drift towards the third tone here, as in leather and slate; at 0 the
    // base stays the first colour.
    const uint32_t base = ArtMix(Tone(m, 0), Tone(m, 2), cloud * m.turbulence);
    return ArtOpaque(ArtMix(base, Tone(m, 1), fine * 0.35));
}

uint32_t Leather(const CArtMaterial& m, double u, double v)
{
    const double pebble = ArtFractalNoise(u / m.grain, v / m.grain, 2, m.seed);
    const double crease = ArtFractalNoise(u / (m.grain * 12), v / (m.grain * 12), 4, m.seed + 5);
    const uint32_t base = ArtMix(Tone(m, 0), Tone(m, 2), crease * m.turbulence);
    return ArtOpaque(ArtMix(base, Tone(m, 1), std::pow(pebble, 1.6)));
}

uint32_t Slate(const CArtMaterial& m, double u, double v)
{
    // Features are four times as long along u as along v, which gives the layered look.
    const double layer = ArtFractalNoise(u / (m.grain * 8), v / (m.grain * 2), 5, m.seed);
    const double speck = ArtNoise(u * 0.7, v * 0.7, m.seed + 9);
    const uint32_t base = ArtMix(Tone(m, 0), Tone(m, 2), layer * m.turbulence);
    return ArtOpaque(ArtMix(base, Tone(m, 1), speck * 0.25));
}
} // namespace

uint32_t CArtMaterial::At(double u, double v) const
{
    if (kind == "wood")
        return Wood(*this, u, v);
    if (kind == "brushed")
        return Brushed(*this, u, v);
    if (kind == "marble")
        return Marble(*this, u, v);
    if (kind == "felt")
        return Felt(*this, u, v);
    if (kind == "leather")
        return Leather(*this, u, v);
    // ReadArtMaterial lets six kinds through, so what is left is slate. A new kind needs a test
    // here as well as its name in that list, or it would be drawn as slate.
    return Slate(*this, u, v);
}

CArtMaterial ReadArtMaterial(const CDescriptionSection& section)
{
    CArtMaterial material;
    material.kind = section.Text("kind");
    static const char* const kinds[] = {"wood", "brushed", "marble", "felt", "leather", "slate"};
    if (std::find(std::begin(kinds), std::end(kinds), material.kind) == std::end(kinds))
        section.Fail("unknown kind '" + material.kind + "'");
    material.colours = section.Colours("colours");
    if (material.colours.size() < 2 || material.colours.size() > 3)
        section.Fail("'colours' takes two or three colours");
    // Each kind divides by the grain, so its lower limit must stay above 0.
    material.grain = section.Number("grain", 0.5, 1000);
    material.turbulence = section.Number("turbulence", 0, 10);
    // The upper limit fits 32 bits; a fraction is cut off, so 3.7 becomes 3.
    material.seed = uint32_t(section.Number("seed", 0, 1e9));
    return material;
}

void ArtPaintMaterial(CArtCanvas& canvas, const CArtMaterial& material, double left, double top,
                      double scale)
{
    // Pixels must come before the writes and Changed after them, to keep Cairo's view of the
    // surface in step. At returns opaque colours, which are the same premultiplied. The scale must
    // not be 0; at scale 2 with left 0, pixel 100 shows u = 50.
    uint32_t* pixels = canvas.Pixels();
    for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
            pixels[size_t(y) * canvas.Stride() + x] =
                material.At((x + left) / scale, (y + top) / scale);
    canvas.Changed();
}
