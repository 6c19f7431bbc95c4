/*
 * Paints the figure in one pose with Cairo. DrawCharacter clips to the inside of the window's
 * frame and hands over to a CFigurePainter, whose Paint lays down the shadow, moves the origin to
 * the floor between the feet and then draws the parts from back to front. The parts share one
 * Cairo context, so a colour, line width or cap set by one carries over to the next unless a
 * restore takes it back. Heights are measured from the floor with y growing downwards, so the tile
 * and face have negative y.
 */
#include "tools/characterart/CharacterFigure.h"

#include "tools/boardart/ArtCanvas.h"
#include "tools/boardart/ArtFonts.h"
#include "tools/boardart/TilePictures.h"
#include "tools/characterart/CharacterBook.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double FLOOR = 130;   // where the feet stand in the window
constexpr double FEET = 7;      // from the floor to the bottom of the tile's edge
constexpr double THICKNESS = 5; // the tile's edge below its face
constexpr double ARM = 18;
constexpr double HAND = 4.3;
constexpr double LINE = 1.3;       // outlines
constexpr double HELD_SCALE = 0.9; // of a rack tile

void RoundedBox(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A new sub-path keeps Cairo from drawing a line from an earlier point to the first arc. The
    // arcs run clockwise from the upper right, and cairo_arc joins each to the one before with a
    // straight side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double x, double y, double rx, double ry)
{
    // The scaling has to be undone before the caller strokes. Points are fixed in the path as they
    // are added and cairo_restore leaves the path alone, so the outline gets an even width instead
    // of one stretched by rx and ry.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Fills the current path and outlines it in ink.
void FillAndOutline(cairo_t* cr, uint32_t fill, uint32_t ink, double width = LINE)
{
    ArtSetColour(cr, fill);
    // Preserve keeps the path for the outline; the stroke then clears it, so a caller that needs
    // the shape again has to build it again.
    cairo_fill_preserve(cr);
    ArtSetColour(cr, ink);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Stroke(cairo_t* cr, uint32_t ink, double width)
{
    ArtSetColour(cr, ink);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

struct CPoint
{
    double x, y;
};

CPoint Mix(CPoint a, CPoint b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

class CFigurePainter
{
public:
    // The tile's centre lies above the floor by the feet, the edge and half the height. With a
    // height of 50, m_cy is -37 and m_top is -62, and the edge ends at -62 + 50 + 5 = -7. The
    // book, fonts and pose are held by reference and must outlive the painter.
    CFigurePainter(cairo_t* cr, const CCharacterBook& book, CArtFonts& fonts,
                   const CCharacterPose& pose)
        : m_cr(cr), m_book(book), m_fonts(fonts), m_f(book.Figure()), m_pose(pose),
          m_cy(-(FEET + THICKNESS + m_f.height / 2)), m_top(m_cy - m_f.height / 2)
    {
    }

    void Paint()
    {
        Shadow();
        cairo_save(m_cr);
        // Cairo applies the last call first: a point is scaled, then tilted about the feet, then
        // moved. Both lift and y move the figure, but only lift shrinks the shadow.
        cairo_translate(m_cr, CHARACTER_WIDTH / 2.0 + m_pose.x, FLOOR - m_pose.lift + m_pose.y);
        cairo_rotate(m_cr, m_pose.tilt);
        // Squash trades height for width: 0.92 draws the figure at 92 per cent of its height and
        // about 104 per cent of its width. Scale and squash must stay above 0, since Cairo can't
        // invert a zero scale and puts the context in an error state.
        cairo_scale(m_cr, m_pose.scale / std::sqrt(m_pose.squash), m_pose.scale * m_pose.squash);
        // The held tile comes before the body so that it rises from behind it, and the arms come
        // after both so that the hands lie over the tile. The body also hides the upper ends of
        // the legs.
        Legs();
        HeldTile();
        Body();
        Face();
        Arms();
        Moods();
        cairo_restore(m_cr);
    }

private:
    void Shadow()
    {
        // Full size on the floor, smaller and fainter with height: a lift of 18 gives 1 - 18 / 70,
        // about 0.74. From a lift of 40 on it stays at about 0.43, so it can't reach 0 or turn
        // negative.
        const double spread = 1 - std::min(m_pose.lift, 40.0) / 70;
        Ellipse(m_cr, CHARACTER_WIDTH / 2.0 + m_pose.x, FLOOR + 1, 31 * spread * m_pose.scale,
                4.5 * spread * m_pose.scale);
        cairo_set_source_rgba(m_cr, 0, 0, 0, 0.28 * spread);
        cairo_fill(m_cr);
    }

    void Legs()
    {
        for (const double side : {-1.0, 1.0})
        {
            cairo_move_to(m_cr, side * 11, -FEET - 1);
            cairo_line_to(m_cr, side * 12, -2.5);
            Stroke(m_cr, m_f.ink, 4);
            Ellipse(m_cr, side * 13.5, -2.5, 6.5, 3.2);
            FillAndOutline(m_cr, m_f.face, m_f.ink);
        }
    }

    // Slides from behind the body to above it: with a height of 50, a raise of 0 gives -41, 0.5
    // gives -62 and 1 gives -83.
    double TileCentreY() const { return m_cy - 4 + (m_top - 21 - (m_cy - 4)) * m_pose.letterRaise; }

    void HeldTile()
    {
        if (!m_pose.letter || m_pose.letterRaise <= 0)
            return;
        cairo_save(m_cr);
        cairo_translate(m_cr, -20 * HELD_SCALE, TileCentreY() - 20.5 * HELD_SCALE);
        cairo_scale(m_cr, HELD_SCALE, HELD_SCALE);
        DrawArtTile(m_cr, m_book.Art(), m_fonts, m_f.tileSet, ETileForm::Rack, m_pose.letter - 'a',
                    false, false);
        cairo_restore(m_cr);
    }

    void Body()
    {
        const double w = m_f.width, h = m_f.height, left = -w / 2;
        RoundedBox(m_cr, left, m_top, w, h + THICKNESS, 8);
        FillAndOutline(m_cr, m_f.edge, ArtShade(m_f.edge, 0.6));
        // Inset at the top and sides and shorter than the box beneath, so the edge colour shows as
        // a thin rim and as a band nearly 6 deep at the bottom.
        RoundedBox(m_cr, left + 1.2, m_top + 1.2, w - 2.4, h - 2, 7);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(left, m_top, left + w, m_top + h);
        // Anger flushes the whole face.
        const uint32_t face = ArtMix(m_f.face, m_f.cheek, 0.45 * std::max(0.0, m_pose.anger));
        ArtAddStop(gradient, 0, ArtShade(face, 1.06));
        ArtAddStop(gradient, 1, ArtShade(face, 0.92));
        cairo_set_source(m_cr, gradient);
        cairo_fill(m_cr);
        // The context holds its own reference to the gradient as its source, so this gives up only
        // the one made here.
        cairo_pattern_destroy(gradient);
        // The light catches the upper left, as on the game's tiles.
        cairo_move_to(m_cr, left + 2.6, m_top + h - 9);
        cairo_line_to(m_cr, left + 2.6, m_top + 6);
        cairo_curve_to(m_cr, left + 2.6, m_top + 3.5, left + 4, m_top + 2.6, left + 7, m_top + 2.6);
        cairo_line_to(m_cr, left + w - 9, m_top + 2.6);
        cairo_set_source_rgba(m_cr, 1, 1, 1, 0.55);
        cairo_set_line_width(m_cr, 1.4);
        cairo_stroke(m_cr);
        ArtSetColour(m_cr, m_f.ink);
        ArtCornerText(m_cr, m_fonts.Face(m_f.font), m_f.valueSize, m_f.value, w / 2 - 5,
                      m_top + h - 5);
    }

    void Eye(double side, double open)
    {
        const double x = side * 13, y = m_cy - 8;
        // Below 0.2 the eye is a single line, arched upwards for happyEyes and sagging otherwise.
        // The motions use 0.1 for a shut eye and values such as 0.45 for a lowered lid.
        if (open < 0.2)
        {
            if (m_pose.happyEyes)
            {
                cairo_move_to(m_cr, x - 6.5, y + 2);
                cairo_curve_to(m_cr, x - 3, y - 5, x + 3, y - 5, x + 6.5, y + 2);
            }
            else
            {
                cairo_move_to(m_cr, x - 6.5, y + 1);
                cairo_curve_to(m_cr, x - 3, y + 3, x + 3, y + 3, x + 6.5, y + 1);
            }
            Stroke(m_cr, m_f.ink, 2.4);
            return;
        }
        const double ry = 9.5 * open;
        Ellipse(m_cr, x, y, 7.8, ry);
        FillAndOutline(m_cr, m_f.eye, m_f.ink, 1.5);
        cairo_save(m_cr);
        // FillAndOutline used up the path, so the same ellipse is built again as a clip. It trims
        // the pupil to a narrowed eye: at open 0.45 the eye reaches about 4.3 from its centre, the
        // pupil 4.6 from its own.
        Ellipse(m_cr, x, y, 7.8, ry);
        cairo_clip(m_cr);
        const double px = x + m_pose.lookX * 3, py = y + m_pose.lookY * 3.8 * open + 1;
        Ellipse(m_cr, px, py, 4.4, 4.6);
        ArtSetColour(m_cr, m_f.ink);
        cairo_fill(m_cr);
        Ellipse(m_cr, px - 1.5, py - 1.8, 1.5, 1.5);
        ArtSetColour(m_cr, m_f.eye);
        cairo_fill(m_cr);
        cairo_restore(m_cr);
    }

    void Mouth()
    {
        const double s = m_pose.mouthSize, y = m_cy + 13;
        // The shapes below are drawn around the mouth's centre; the restore at the end also takes
        // back the line caps and widths they set.
        cairo_save(m_cr);
        cairo_translate(m_cr, 0, y);
        switch (m_pose.mouth)
        {
        case ECharacterMouth::Smile:
            cairo_move_to(m_cr, -9 * s, -1);
            cairo_curve_to(m_cr, -4 * s, 5 * s, 4 * s, 5 * s, 9 * s, -1);
            Stroke(m_cr, m_f.ink, 2.4);
            break;
        case ECharacterMouth::Grin:
            cairo_move_to(m_cr, -10 * s, -2);
            cairo_line_to(m_cr, 10 * s, -2);
            cairo_curve_to(m_cr, 8 * s, 8 * s, -8 * s, 8 * s, -10 * s, -2);
            cairo_close_path(m_cr);
            FillAndOutline(m_cr, m_f.mouth, m_f.ink, 1.8);
            cairo_rectangle(m_cr, -8 * s, -1.2, 16 * s, 3);
            ArtSetColour(m_cr, m_f.eye);
            cairo_fill(m_cr);
            break;
        case ECharacterMouth::Open:
            Ellipse(m_cr, 0, 1, 6.5 * s, 6 * s);
            FillAndOutline(m_cr, m_f.mouth, m_f.ink, 1.8);
            Ellipse(m_cr, 0, 1 + 3.6 * s, 4 * s, 2.2 * s);
            ArtSetColour(m_cr, m_f.tongue);
            cairo_fill(m_cr);
            break;
        case ECharacterMouth::Small:
            Ellipse(m_cr, 0, 1, 3.2 * s, 3.8 * s);
            FillAndOutline(m_cr, m_f.mouth, m_f.ink, 1.6);
            break;
        case ECharacterMouth::Flat:
            cairo_move_to(m_cr, -7 * s, 2);
            cairo_line_to(m_cr, 7 * s, 2);
            Stroke(m_cr, m_f.ink, 2.4);
            break;
        case ECharacterMouth::Frown:
            cairo_move_to(m_cr, -8 * s, 5);
            cairo_curve_to(m_cr, -4 * s, -1 * s, 4 * s, -1 * s, 8 * s, 5);
            Stroke(m_cr, m_f.ink, 2.4);
            break;
        case ECharacterMouth::Smirk:
            cairo_move_to(m_cr, -8 * s, 1.5);
            cairo_curve_to(m_cr, -2 * s, 5 * s, 5 * s, 3 * s, 9 * s, -3);
            Stroke(m_cr, m_f.ink, 2.4);
            break;
        case ECharacterMouth::Teeth:
            RoundedBox(m_cr, -9 * s, -3, 18 * s, 7, 2.5);
            FillAndOutline(m_cr, m_f.eye, m_f.ink, 1.6);
            cairo_move_to(m_cr, -9 * s, 0.5);
            cairo_line_to(m_cr, 9 * s, 0.5);
            for (const double x : {-4.5, 0.0, 4.5})
            {
                cairo_move_to(m_cr, x * s, -3);
                cairo_line_to(m_cr, x * s, 4);
            }
            ArtSetColour(m_cr, m_f.ink);
            cairo_set_line_width(m_cr, 1);
            cairo_stroke(m_cr);
            break;
        }
        cairo_restore(m_cr);
    }

    void Face()
    {
        if (m_pose.blush > 0)
            for (const double side : {-1.0, 1.0})
            {
                Ellipse(m_cr, side * 21.5, m_cy + 6, 5.5, 3.3);
                const uint32_t cheek = ArtMix(m_f.cheek, m_f.anger, std::max(0.0, m_pose.anger));
                // The alpha goes into the top byte, at most 200, so the face shows through a
                // little: a blush of 0.6 gives 120.
                ArtSetColour(m_cr, (cheek & 0xFFFFFF) | uint32_t(std::min(1.0, m_pose.blush) * 200)
                                                            << 24);
                cairo_fill(m_cr);
            }
        Eye(-1, m_pose.eyeLeft);
        Eye(1, m_pose.eyeRight);
        // Near 0 the brows are left out. A positive brow lifts the inner ends and lowers the outer
        // ones, and a negative one makes a scowl: -1 puts the inner ends 3.5 lower and the outer
        // ones 2 higher.
        if (std::fabs(m_pose.brow) > 0.05)
            for (const double side : {-1.0, 1.0})
            {
                const double y = m_cy - 21;
                cairo_move_to(m_cr, side * 7, y - 3.5 * m_pose.brow);
                cairo_line_to(m_cr, side * 19, y + 2 * m_pose.brow);
                Stroke(m_cr, m_f.ink, 2.6);
            }
        Mouth();
    }

    // The angle is in radians from straight down: 0 hangs 18 below the shoulder, half of pi points
    // straight out, and 2.7 reaches about 16 up and 8 out. With a tile held, the hand moves from
    // there to the tile's side as Hold grows.
    CPoint Hand(double side, double angle) const
    {
        const CPoint shoulder{side * (m_f.width / 2 - 1), m_cy + 3};
        const CPoint free{shoulder.x + side * ARM * std::sin(angle),
                          shoulder.y + ARM * std::cos(angle)};
        if (!m_pose.letter || m_pose.letterRaise <= 0)
            return free;
        const CPoint grip{side * 19, TileCentreY() + 10};
        return Mix(free, grip, Hold());
    }

    // How far the hands have gone to the held tile.
    double Hold() const
    {
        // The factor 1.5 gets the hands to the tile by a raise of two thirds; from there they
        // travel with it.
        return m_pose.letter ? std::min(1.0, std::max(0.0, m_pose.letterRaise) * 1.5) : 0;
    }

    void Arms()
    {
        for (const double side : {-1.0, 1.0})
        {
            const CPoint shoulder{side * (m_f.width / 2 - 1), m_cy + 3};
            const CPoint hand = Hand(side, side < 0 ? m_pose.armLeft : m_pose.armRight);
            // A soft bend away from the body; round elbows when the hands go up to the tile.
            const CPoint mid = Mix(shoulder, hand, 0.5);
            const double hold = Hold(), bend = 4 + 12 * hold;
            cairo_move_to(m_cr, shoulder.x, shoulder.y);
            // At hold 0 both control points sit 4 outside the middle of the arm. At hold 1 they
            // lie 16 outside the shoulder and the hand, which rounds the elbow.
            cairo_curve_to(m_cr, Mix(mid, shoulder, hold).x + side * bend, mid.y,
                           Mix(mid, hand, hold).x + side * bend, mid.y + 4 * hold, hand.x, hand.y);
            Stroke(m_cr, m_f.ink, 4);
            Ellipse(m_cr, hand.x, hand.y, HAND, HAND);
            FillAndOutline(m_cr, m_f.face, m_f.ink);
        }
    }

    void Star(double x, double y, double r, double alpha)
    {
        // Clears any leftover path, so the first cairo_line_to acts as a move. The ten points
        // alternate between r and 0.45 r, 36 degrees apart, starting at the top.
        cairo_new_path(m_cr);
        for (int32_t i = 0; i < 10; ++i)
        {
            const double a = -M_PI / 2 + i * M_PI / 5, d = i % 2 ? r * 0.45 : r;
            cairo_line_to(m_cr, x + d * std::cos(a), y + d * std::sin(a));
        }
        cairo_close_path(m_cr);
        ArtSetColour(m_cr, (m_f.star & 0xFFFFFF) | uint32_t(alpha * 255) << 24);
        cairo_fill_preserve(m_cr);
        ArtSetColour(m_cr, (ArtShade(m_f.star, 0.55) & 0xFFFFFF) | uint32_t(alpha * 255) << 24);
        cairo_set_line_width(m_cr, 1);
        cairo_stroke(m_cr);
    }

    void Moods()
    {
        // A negative value means no stars. As p runs from 0 to 1 the ring widens from 36 to 56
        // while each star shrinks from 6 to 4 and fades: at 0.5 the alpha is 0.75. p must not pass
        // 1, or the alpha turns negative.
        if (m_pose.stars >= 0)
        {
            const double p = m_pose.stars;
            for (int32_t i = 0; i < 6; ++i)
            {
                const double a = i * M_PI / 3 + p * 0.9 - M_PI / 2;
                const double d = 36 + 20 * p;
                Star(d * std::cos(a) * 1.05, m_cy + d * std::sin(a) * 0.95, 6 - 2 * p, 1 - p * p);
            }
        }
        if (m_pose.drop > 0)
        {
            const double x = m_f.width / 2 - 4, y = m_top + 8;
            cairo_move_to(m_cr, x, y - 7);
            cairo_curve_to(m_cr, x + 5, y, x + 4.5, y + 4, x, y + 4);
            cairo_curve_to(m_cr, x - 4.5, y + 4, x - 5, y, x, y - 7);
            cairo_close_path(m_cr);
            // The drop's value is also its opacity and must not pass 1, or the product no longer
            // fits the byte; the anger mark below follows the same rule.
            ArtSetColour(m_cr, (m_f.drop & 0xFFFFFF) | uint32_t(m_pose.drop * 255) << 24);
            cairo_fill_preserve(m_cr);
            cairo_set_source_rgba(m_cr, 1, 1, 1, 0.7 * m_pose.drop);
            cairo_set_line_width(m_cr, 1.2);
            cairo_stroke(m_cr);
        }
        if (m_pose.anger > 0)
        {
            // Four arcs bowed towards one point: the cross of a throbbing vein, on the corner.
            const double x = m_f.width / 2 - 3, y = m_top + 1;
            for (int32_t i = 0; i < 4; ++i)
            {
                const double a = M_PI / 4 + i * M_PI / 2;
                const auto at = [&](double angle, double r) {
                    return CPoint{x + r * std::cos(angle), y + r * std::sin(angle)};
                };
                // Each arc's ends lie 7.5 from the centre, 0.55 radians to either side of a
                // diagonal, and the doubled control point at 2.5 pulls its middle inwards.
                const CPoint from = at(a - 0.55, 7.5), to = at(a + 0.55, 7.5), bow = at(a, 2.5);
                cairo_move_to(m_cr, from.x, from.y);
                cairo_curve_to(m_cr, bow.x, bow.y, bow.x, bow.y, to.x, to.y);
            }
            ArtSetColour(m_cr, (m_f.anger & 0xFFFFFF) | uint32_t(m_pose.anger * 255) << 24);
            cairo_set_line_width(m_cr, 2.6);
            cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(m_cr);
        }
    }

    cairo_t* m_cr;
    const CCharacterBook& m_book;
    CArtFonts& m_fonts;
    const CCharacterFigure& m_f;
    const CCharacterPose& m_pose;
    // m_cy is declared before m_top because m_top is computed from it, and members are set up in
    // the order of declaration.
    double m_cy, m_top;
};
} // namespace

void DrawCharacter(cairo_t* cr, const CCharacterBook& book, CArtFonts& fonts,
                   const CCharacterPose& pose)
{
    // The clip keeps raised arms, stars and a held tile off the frame's border, and the restore
    // lifts it again for the caller.
    cairo_save(cr);
    cairo_rectangle(cr, CHARACTER_FRAME, CHARACTER_FRAME, CHARACTER_WIDTH - 2 * CHARACTER_FRAME,
                    CHARACTER_HEIGHT - 2 * CHARACTER_FRAME);
    cairo_clip(cr);
    CFigurePainter(cr, book, fonts, pose).Paint();
    cairo_restore(cr);
}
