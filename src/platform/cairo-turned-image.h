#pragma once
// Images turned through an angle, drawn by hand. Cairo draws one through
// pixman's general path: a bilinear fetch and a composite for every pixel of
// the box around the turned frame, corners included, which made the menu's
// falling pieces the dearest part of its frames. This draws the same
// samples (pixman's bilinear weights, transparent outside the frame) over
// the target, along each row only where the frame lies, and leaves the
// pixels under transparent texels alone.

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

struct Color;
struct PixelRect;

// Beyond this many texels to a device pixel Cairo's filter is no longer the
// bilinear one (it widens from 1 / 0.75), and these painters refuse.
inline constexpr double kBilinearReach = 1.3;

// Draws the pixels `frame` of `image` (an ARGB32 image surface) through the
// current matrix of `cr`, which maps the frame's pixels (its corner at 0, 0)
// to the device, bilinear, over the target at `opacity`, within the clip.
// Answers false, having drawn nothing, where it cannot stand in for Cairo:
// a target that is no plain image surface, an operator other than OVER, a
// clip that is not whole-pixel rectangles, or a scale at which Cairo would
// filter otherwise than bilinear (more than 1.3 texels to a pixel).
bool paintTurnedImage(cairo_t* cr, cairo_surface_t* image, const PixelRect& frame, double opacity);

// The same walk for a colour through an image's coverage, as cairo_mask with
// a solid source draws it (a particle: a white shape tinted): `colour` (not
// premultiplied) times the bilinear sample's alpha, OVER or ADD (the
// operator of `cr`), within the clip. False where paintTurnedImage would be,
// or for another operator.
bool paintCoverage(cairo_t* cr, cairo_surface_t* image, const PixelRect& frame, const Color& colour);

}  // namespace engine
