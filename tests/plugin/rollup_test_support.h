#pragma once
// The rollup's fixture: the paint scene with the scatter object's rollup open in the host's command panel, as
// selecting the object opens it. Input reaches the rollup through the input queue and the message loop; message
// boxes are answered from a queue, and a box nobody expected fails the test.
#include <custcont.h>

#include <string>
#include <vector>

#include "paint_test_support.h"
#include "plugin/param_block.h"

namespace verdigo::test {

class RollupTest : public PaintTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Selects the object (the rollup opens) or nothing (it closes).
    void Open();
    void Close();
    HWND Control(int id) const { return GetDlgItem(panel, id); }
    // A left click on the control's centre.
    void Click(int id);
    // Clicks into the edit box, types the text and presses Enter.
    void Type(int editId, const std::string& text);
    // Sets a spinner's value without telling anyone, as the platform's spinner may hold any value.
    void SetSpinner(int spinnerId, float value);
    float SpinnerValue(int spinnerId);
    bool Checked(int id) const { return IsDlgButtonChecked(panel, id) == BST_CHECKED; }
    std::wstring Text(int id) const;
    // The texts of the list's rows and the selected rows.
    std::vector<std::wstring> Rows(int listId) const;
    std::vector<int> SelectedRows(int listId) const;
    // Clicks the rows, the first alone and the others with Ctrl held.
    void SelectRows(int listId, const std::vector<int>& rows);
    // The next message box gets this answer and must show this text.
    void Answer(int answer, const std::wstring& text);
    HostNode* AddBox(const std::wstring& name, const Point3& at);
    HostNode* AddHelper(const std::wstring& name, const Point3& at);

    HWND panel = nullptr;
};

} // namespace verdigo::test
