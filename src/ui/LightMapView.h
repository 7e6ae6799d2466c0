#pragma once

#include <optional>

#include <QImage>
#include <QWidget>

#include "LightChange.h"
#include "LightMap.h"

// A light map drawn small: one cell per light of the map's grid, gains
// rising to the right on a log scale and tints rising upwards, each cell
// coloured from red (no frame agrees) through yellow to green (every frame
// agrees). The recording's own light is ringed, the light the large view
// shows crossed, and the range the rules were fitted for framed. New maps
// only mark the cells stale; the next paint draws them again. A click on a
// cell is the person choosing that cell's light; resting the pointer on one
// tells its light and agreement.
class LightMapView : public QWidget {
    Q_OBJECT

public:
    explicit LightMapView(QWidget* parent = nullptr);

    // The map to show, its first rule set's agreement; none shows an empty frame.
    void SetMap(std::optional<LightMap> map);
    const std::optional<LightMap>& Map() const { return m_map; }
    // The range the rules were fitted for, framed; none draws no frame.
    void SetFittedRange(std::optional<LightRange> range);
    // The light the large view shows, relative to the recording's own.
    void SetShownLight(LightChange light);

    // The centre of the cell of `gain` and `tint` (both from 0) in the widget.
    QPoint CellCentre(std::size_t gain, std::size_t tint) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The person clicked the cell of `light`.
    void LightChosen(LightChange light);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Cell {
        std::size_t gain, tint;
    };
    Cell CellAt(QPointF at) const;
    void DrawCells();
    QRectF Plot() const;
    QPointF PointOf(LightChange light) const;

    std::optional<LightMap> m_map;
    std::optional<LightRange> m_fittedRange;
    LightChange m_shown;
    QImage m_cells;  // one pixel per cell, the highest tint in the top row
    bool m_stale = true;
};
