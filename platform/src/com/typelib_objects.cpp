// The library and type-information objects that answer for a description.
#include <memory>
#include <new>

#include <platform/typelib.h>

namespace platform {
namespace {

// Fills the outputs that are asked for; a failed allocation empties them all.
HRESULT document(const std::u16string& name, const std::u16string& help, BSTR* name_out, BSTR* doc_out,
                 DWORD* context_out, BSTR* file_out) {
  // A description has no help context or help file, so these two outputs are empty even on
  // success.
  if (context_out) *context_out = 0;
  if (file_out) *file_out = nullptr;
  BSTR n = name_out ? SysAllocString(name.c_str()) : nullptr;
  BSTR d = doc_out ? SysAllocString(help.c_str()) : nullptr;
  // The source texts are never null pointers, so a null result for a requested output can only
  // mean that memory ran out. An empty name gives an empty string, not null.
  if ((name_out && !n) || (doc_out && !d)) {
    SysFreeString(n);
    SysFreeString(d);
    if (name_out) *name_out = nullptr;
    if (doc_out) *doc_out = nullptr;
    return E_OUTOFMEMORY;
  }
  if (name_out) *name_out = n;
  if (doc_out) *doc_out = d;
  return S_OK;
}

// The one interface I of an object that lives by its reference count.
template <class I>
class Counted : public I {
 public:
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == __uuidof(I)) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHOD_(ULONG, AddRef)() override { return static_cast<ULONG>(++ref_); }
  STDMETHOD_(ULONG, Release)() override {
    // The count is kept in a local because ref_ no longer exists once the object has deleted
    // itself.
    ULONG n = static_cast<ULONG>(--ref_);
    if (n == 0) delete this;
    return n;
  }

 protected:
  // Protected, so outside code has to go through Release; virtual, so the delete there runs the
  // derived destructor, which TypeInfo needs to let go of its library.
  virtual ~Counted() = default;

 private:
  // A new object starts with no references. Whoever creates one must call AddRef before handing it
  // out, as create_type_library and Library::GetTypeInfo do.
  LONG ref_ = 0;
};

// Owns the description, which does not change after construction. It keeps no pointers to the
// TypeInfo objects it makes, while each of those holds a reference to it, so no cycle keeps them
// alive.
class Library final : public Counted<ITypeLib> {
 public:
  explicit Library(TypeLibraryDescription d) : d_(std::move(d)) {}

  STDMETHOD_(UINT, GetTypeInfoCount)() override { return static_cast<UINT>(d_.types.size()); }
  STDMETHOD(GetTypeInfo)(UINT index, ITypeInfo** out) override;
  STDMETHOD(GetTypeInfoType)(UINT index, TYPEKIND* out) override {
    if (!out) return E_INVALIDARG;
    if (index >= d_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
    *out = d_.types[index].kind;
    return S_OK;
  }
  STDMETHOD(GetTypeInfoOfGuid)(REFGUID guid, ITypeInfo** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    // Searches in declaration order, so the first of two types with the same GUID is the one
    // returned.
    for (UINT i = 0; i < d_.types.size(); ++i)
      if (d_.types[i].guid == guid) return GetTypeInfo(i, out);
    return TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHOD(GetLibAttr)(TLIBATTR** out) override {
    // The attributes are a separate allocation that the caller holds until it passes them to
    // ReleaseTLibAttr. They are a copy, so changing them does not touch the description.
    if (!out) return E_INVALIDARG;
    *out = new (std::nothrow) TLIBATTR{d_.guid, d_.lcid, SYS_WIN32, d_.major, d_.minor, d_.flags};
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  STDMETHOD(GetDocumentation)(INT index, BSTR* name, BSTR* doc, DWORD* context, BSTR* file) override {
    // Index -1 stands for the library itself; 0 and up are its types.
    if (index == -1) return document(d_.name, d_.help, name, doc, context, file);
    if (index < 0 || static_cast<size_t>(index) >= d_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
    const TypeDescription& t = d_.types[index];
    return document(t.name, t.help, name, doc, context, file);
  }
  STDMETHOD_(void, ReleaseTLibAttr)(TLIBATTR* attr) override { delete attr; }

  const TypeLibraryDescription& description() const { return d_; }

 private:
  TypeLibraryDescription d_;
};

// A view of one type: a counted reference to the library and an index into its types. Nothing is
// copied, so the reference to the library is what keeps the results of type() valid.
class TypeInfo final : public Counted<ITypeInfo> {
 public:
  TypeInfo(Library* library, UINT index) : library_(library), index_(index) { library_->AddRef(); }

  STDMETHOD(GetTypeAttr)(TYPEATTR** out) override {
    if (!out) return E_INVALIDARG;
    const TypeDescription& t = type();
    const TypeLibraryDescription& lib = library_->description();
    WORD implemented = static_cast<WORD>(t.interfaces.size());
    *out = new (std::nothrow) TYPEATTR{t.guid,   lib.lcid,  MEMBERID_NIL, MEMBERID_NIL, 0,      0,
                                       implemented, t.kind, lib.major,  lib.minor,  t.flags};
    return *out ? S_OK : E_OUTOFMEMORY;
  }
  // The described types have no members: every name is unknown.
  STDMETHOD(GetIDsOfNames)(LPOLESTR* names, UINT count, MEMBERID* ids) override {
    // With a count of 0 the arrays are not looked at and the call succeeds. Otherwise each id is
    // set to MEMBERID_NIL before the call fails, so the caller reads no stale values.
    if (count && (!names || !ids)) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i) ids[i] = MEMBERID_NIL;
    return count ? DISP_E_UNKNOWNNAME : S_OK;
  }
  STDMETHOD(Invoke)(void*, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  STDMETHOD(GetDocumentation)(MEMBERID id, BSTR* name, BSTR* doc, DWORD* context, BSTR* file) override {
    // MEMBERID_NIL asks about the type itself, the one thing here that has documentation.
    if (id != MEMBERID_NIL) return TYPE_E_ELEMENTNOTFOUND;
    return document(type().name, type().help, name, doc, context, file);
  }
  // A coclass's interfaces are referred to by their index in the library.
  STDMETHOD(GetRefTypeOfImplType)(UINT index, HREFTYPE* out) override {
    if (!out) return E_INVALIDARG;
    // The coclass stores interface names, so the name is looked up among the library's types. If
    // its entry 0 is named "IShape" and that interface is type 3 of the library, the result is 3.
    // Coclasses are passed over, so one that shares the name is not returned.
    const TypeDescription& t = type();
    if (index >= t.interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
    const auto& types = library_->description().types;
    for (UINT i = 0; i < types.size(); ++i)
      if (types[i].kind != TKIND_COCLASS && types[i].name == t.interfaces[index].name) {
        *out = i;
        return S_OK;
      }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  STDMETHOD(GetImplTypeFlags)(UINT index, INT* flags) override {
    if (!flags) return E_INVALIDARG;
    if (index >= type().interfaces.size()) return TYPE_E_ELEMENTNOTFOUND;
    *flags = type().interfaces[index].flags;
    return S_OK;
  }
  // The reference is a library index, so GetTypeInfo does the range check and the null check as
  // well.
  STDMETHOD(GetRefTypeInfo)(HREFTYPE ref, ITypeInfo** out) override { return library_->GetTypeInfo(ref, out); }
  STDMETHOD(GetContainingTypeLib)(ITypeLib** out, UINT* index) override {
    if (!out) return E_INVALIDARG;
    library_->AddRef();
    *out = library_;
    if (index) *index = index_;
    return S_OK;
  }
  STDMETHOD_(void, ReleaseTypeAttr)(TYPEATTR* attr) override { delete attr; }

 private:
  // This may be the last reference to the library, in which case the library is deleted here
  // together with the description.
  ~TypeInfo() override { library_->Release(); }
  const TypeDescription& type() const { return library_->description().types[index_]; }

  Library* library_;
  UINT index_;
};

// Defined after TypeInfo because it needs the complete class. Each call makes a new object, so two
// calls for one index give different pointers.
STDMETHODIMP Library::GetTypeInfo(UINT index, ITypeInfo** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (index >= d_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
  auto* info = new (std::nothrow) TypeInfo(this, index);
  if (!info) return E_OUTOFMEMORY;
  // Raises the count from 0 to 1; that one reference belongs to the caller.
  info->AddRef();
  *out = info;
  return S_OK;
}

}  // namespace

HRESULT create_type_library(TypeLibraryDescription description, ITypeLib** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  auto* library = new (std::nothrow) Library(std::move(description));
  if (!library) return E_OUTOFMEMORY;
  // The caller's reference; the library lives until this one and those of its type information
  // objects are released.
  library->AddRef();
  *out = library;
  return S_OK;
}

}  // namespace platform
