#pragma once
// The programming window's field list: a list box whose lines are the
// tab-separated lines of field_list_view.h, drawn in columns at the tab
// stops, under two-line column headings set at the same stops.

#include <QListWidget>
#include <QWidget>

#include <string>
#include <vector>

namespace kovra {

class FieldListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FieldListBox(QWidget* parent = nullptr);

    // Replaces the lines (the last one is the end marker). Each item's text
    // is the line exactly as formatted.
    void set_lines(const std::vector<std::string>& lines);
    // The tab stops in pixels for the list's font.
    std::vector<int> tab_stop_pixels() const;
};

// The column headings above the list, aligned with its tab stops.
class FieldListHeadings : public QWidget {
    Q_OBJECT
public:
    explicit FieldListHeadings(const FieldListBox* list, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const FieldListBox* list_;
};

} // namespace kovra
