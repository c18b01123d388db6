#pragma once
// The display zoom of an editor: a percentage between 25 and 500 that only scales what is
// drawn. The document, its modified flag and every byte written stay as they are.

#include <QPaintDevice>

namespace nib {

inline constexpr int kZoomMin = 25;
inline constexpr int kZoomMax = 500;
inline constexpr int kZoomNormal = 100;

// The zoom `steps` stops away from percent on the usual scale (negative: smaller), kept
// within kZoomMin..kZoomMax. A percent between stops moves to the next stop that way.
int zoomStep(int percent, int steps);

// "150 %": the zoom as the status bar shows it.
QString zoomText(int percent);

// What the editor's layout measures text with: the screen's metrics, with its resolution
// scaled by the zoom, so that sizes in points, pictures, indents and table borders all
// grow together. Nothing is ever painted on it.
class ZoomDevice : public QPaintDevice {
public:
    ZoomDevice(const QPaintDevice& screen, int percent) : screen_(screen), percent_(percent) {}
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    const QPaintDevice& screen_;
    int percent_;
};

} // namespace nib
