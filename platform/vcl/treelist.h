#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/user_actions.h"

// The tree list of the component pack: a tree whose node texts hold one value per column, joined by the
// control's Separator. Nodes keep a pointer of the caller's (Data), which the caller frees in OnDeletion
// when the node goes.
class TTreeList;
class TTreeNodes;

class TTreeNode {
public:
    std::string Text;
    void* Data = nullptr;
    int ImageIndex = -1;
    int SelectedIndex = -1;
    bool Expanded = true;

    TTreeNode* Parent() const { return FParent; }
    // 0 at the top.
    int Level() const;
    int Count() const { return static_cast<int>(FChildren.size()); }
    bool HasChildren() const { return !FChildren.empty(); }
    TTreeNode* Item(int index) const { return FChildren.at(static_cast<size_t>(index)).get(); }
    // The position in the tree's top-to-bottom order (from 0).
    int AbsoluteIndex() const;
    // Deletes the node with everything below it.
    void Delete();

private:
    friend class TTreeNodes;
    TTreeNodes* FOwner = nullptr;
    TTreeNode* FParent = nullptr;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
};

class TTreeNodes {
public:
    explicit TTreeNodes(TTreeList& tree) : FTree(tree) {}
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    // A node as the last child of parent, or at the end of the top level when parent is nullptr.
    TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
    // Deletes every node (OnDeletion for each, children before their parent).
    void Clear();
    void Delete(TTreeNode* node);
    // Every node, top to bottom.
    int Count() const;
    TTreeNode* operator[](int index) const { return Item(index); }
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstNode() const { return FTop.empty() ? nullptr : FTop.front().get(); }

private:
    friend class TTreeNode;
    void Flatten() const;
    void Remove(TTreeNode* node);
    void NotifyDeletion(TTreeNode* node);
    TTreeList& FTree;
    std::vector<std::unique_ptr<TTreeNode>> FTop;
    mutable std::vector<TTreeNode*> FFlat;
    mutable bool FDirty = false;
};

struct TTreeListColumn {
    std::string Header;
    int Width = 0;
    TAlignment Alignment = taLeftJustify;
};

struct TTreeListHeaderSettings {
    int Height = 18;
    bool AllowResize = false;
    TAlignment Alignment = taLeftJustify;
};

using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TTreeList : public TWinControl, public vcl::RowChooser {
    VCL_CLASS(TTreeList)
public:
    explicit TTreeList(TComponent* AOwner);
    ~TTreeList() override;

    TTreeNodes& Items() { return FItems; }
    const TTreeNodes& Items() const { return FItems; }
    TTreeNode* Selected() const { return FSelected; }
    void SetSelected(TTreeNode* node);

    std::vector<TTreeListColumn> Columns;
    TTreeListHeaderSettings HeaderSettings;
    std::string Separator = ";";
    int ItemHeight = 16;
    int Indent = 19;
    bool ReadOnly = false;
    vcl::Ref<TImageList> Images;

    // The node's column values, split at the separator.
    std::vector<std::string> ColumnTexts(const TTreeNode& node) const;

    // A node is going (Clear, Delete, the tree's end): its Data is the caller's to free.
    TTVExpandedEvent OnDeletion;
    TNotifyEvent OnChange;

    // The user clicks the node at that top-to-bottom index.
    void UserChooseRow(int row) override;
    void Describe(hostapi::ControlView& view) const override;

private:
    friend class TTreeNodes;
    TTreeNodes FItems;
    TTreeNode* FSelected = nullptr;
};
