#include "platform/vcl/treelist.h"

#include <algorithm>

#include "platform/vcl/presenter.h"

int TTreeNode::Level() const {
    int level = 0;
    for (const TTreeNode* p = FParent; p; p = p->FParent) ++level;
    return level;
}

int TTreeNode::AbsoluteIndex() const {
    FOwner->Flatten();
    const auto& flat = FOwner->FFlat;
    return static_cast<int>(std::find(flat.begin(), flat.end(), this) - flat.begin());
}

void TTreeNode::Delete() {
    FOwner->Delete(this);
}

TTreeNodes::~TTreeNodes() {
    Clear();
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
    auto node = std::make_unique<TTreeNode>();
    node->Text = text;
    node->FOwner = this;
    node->FParent = parent;
    TTreeNode* added = node.get();
    (parent ? parent->FChildren : FTop).push_back(std::move(node));
    FDirty = true;
    return added;
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
    TTreeNode* node = AddChild(parent, text);
    node->Data = data;
    return node;
}

void TTreeNodes::NotifyDeletion(TTreeNode* node) {
    for (auto& child : node->FChildren) NotifyDeletion(child.get());
    if (FTree.FSelected == node) FTree.FSelected = nullptr;
    vcl::Fire(FTree.OnDeletion, &FTree, node);
    node->Data = nullptr;
}

void TTreeNodes::Clear() {
    for (auto& node : FTop) NotifyDeletion(node.get());
    FTop.clear();
    FFlat.clear();
    FDirty = false;
}

void TTreeNodes::Delete(TTreeNode* node) {
    if (!node) return;
    NotifyDeletion(node);
    Remove(node);
}

void TTreeNodes::Remove(TTreeNode* node) {
    auto& siblings = node->FParent ? node->FParent->FChildren : FTop;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [&](const auto& n) { return n.get() == node; }),
                   siblings.end());
    FDirty = true;
}

void TTreeNodes::Flatten() const {
    if (!FDirty) return;
    FFlat.clear();
    std::function<void(const std::vector<std::unique_ptr<TTreeNode>>&)> walk = [&](const auto& nodes) {
        for (const auto& n : nodes) {
            FFlat.push_back(n.get());
            walk(n->FChildren);
        }
    };
    walk(FTop);
    FDirty = false;
}

int TTreeNodes::Count() const {
    Flatten();
    return static_cast<int>(FFlat.size());
}

TTreeNode* TTreeNodes::Item(int index) const {
    Flatten();
    if (index < 0 || index >= static_cast<int>(FFlat.size())) return nullptr;
    return FFlat[static_cast<size_t>(index)];
}

TTreeList::TTreeList(TComponent* AOwner) : TWinControl(AOwner), FItems(*this) {
    TabStop = true;
    Color = clWindow;
}

TTreeList::~TTreeList() {
    BeginDestroy();
    FItems.Clear();
}

void TTreeList::SetSelected(TTreeNode* node) {
    if (node == FSelected) return;
    FSelected = node;
    vcl::Fire(OnChange, this);
}

std::vector<std::string> TTreeList::ColumnTexts(const TTreeNode& node) const {
    std::vector<std::string> texts;
    if (Separator.empty()) return {node.Text};
    size_t start = 0;
    for (;;) {
        const size_t at = node.Text.find(Separator, start);
        texts.push_back(node.Text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + Separator.size();
    }
    return texts;
}

void TTreeList::UserChooseRow(int row) {
    TTreeNode* node = FItems.Item(row);
    if (!node) throw vcl::ScriptFailure("tree " + Name() + " has no node " + std::to_string(row));
    SetSelected(node);
    Click();
}

void TTreeList::Describe(hostapi::ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = hostapi::ControlKind::Tree;
    view.read_only = ReadOnly;
    for (const auto& c : Columns) view.columns.push_back({c.Header, c.Header, c.Width, -1, c.Alignment});
    view.header_height = HeaderSettings.Height;
    view.header_resizable = HeaderSettings.AllowResize;
    if (TImageList* images = Images.get()) view.images = images->Texts;
    for (int i = 0; i < FItems.Count(); ++i) {
        const TTreeNode* n = FItems.Item(i);
        view.nodes.push_back(
            {n->Level(), n == FSelected ? n->SelectedIndex : n->ImageIndex, ColumnTexts(*n), n->Expanded});
        if (n == FSelected) view.current_row = i;
    }
}
