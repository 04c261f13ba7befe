#pragma once
// A drawn model's matrices of the previous frame, for its velocity draw. A model with n bones keeps
// the record and its n previous bone matrices in one block of BlockSize(n) bytes.

#include "Source_Dx11/System/Matrix44.h"

#include <cstddef>
#include <cstdint>

struct VelocityHistory {
    // Bytes (a multiple of 16) of the block of a model with that many bones.
    static std::size_t BlockSize(std::uint32_t boneCount);
    // The record in a 16-aligned block of BlockSize(boneCount) bytes: identity world, the bone
    // pointer at the matrices after the record (null without bones), every previous bone identity.
    static VelocityHistory* Construct(void* block, std::uint32_t boneCount);

    // This frame's bones become the previous ones (only with a bone pointer, at most as many as the
    // record holds).
    void StoreBones(const Matrix44* current, std::uint32_t count);
    void SetBones(Matrix44* bones, std::uint32_t count) {
        m_PrevBones = bones;
        m_BoneCount = bones != nullptr ? count : 0;
    }
    // The smallest previous-bone level that holds `count` matrices gets them ("BonesPre"), then the
    // previous world matrix goes into m_ModelMatrixPre ("Blur"). More bones than the largest level
    // holds, or than the record keeps, upload none (with a log line) and false; the world matrix still
    // goes up.
    bool Upload(std::uint32_t count) const;

    Matrix44 m_PrevWorld;
    Matrix44* m_PrevBones = nullptr;
    std::uint32_t m_BoneCount = 0;
};
