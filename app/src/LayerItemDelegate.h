#pragma once
// Paints the layer rows' switch and opacity slider, edits the opacity with a
// slider and toggles the switch on a click or Space. Both changes are told
// to the panel with the row's key (not the layer's id in its owner). The
// switch signal comes before the model is written, so a slot reading the
// row still sees the old state and must use the argument.

#include <QStyledItemDelegate>

namespace Scandor {

class LayerItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LayerItemDelegate(QObject* parent);
    ~LayerItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void layerOpacityChanged(int layerID, int opacity) const;
    void layerSetEnabled(int layerID, bool enabled) const;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

}  // namespace Scandor
